#!/usr/bin/env bash
# Installs everything the build, the program and the tests need (Debian, apt-get).
# Idempotent: when every package is already present it prints nothing and exits at once.
set -euo pipefail

packages=(
  build-essential clang-16 cmake ninja-build pkg-config git
  libclang-rt-16-dev
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev
  qt6-charts-dev qt6-webengine-dev qt6-httpserver-dev qt6-translations-l10n
  qt6-l10n-tools qt6-tools-dev-tools
  qcoro-qt6-dev qtkeychain-qt6-dev libquazip1-qt6-dev libicu-dev zlib1g-dev
  libbenchmark-dev libgl-dev libsqlite3-dev libxcb1-dev
  fonts-noto-cjk fonts-wqy-zenhei dbus dbus-x11 gnome-keyring libsecret-tools sqlite3 python3
  xvfb xdotool openbox x11-utils fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
