#!/usr/bin/env bash
# Runs every test through CTest, offscreen, with fresh folders and inside a private D-Bus session with an
# unlocked gnome-keyring, so credential-store code runs for real and no real profile is touched.
# Extra arguments go to ctest (e.g. `-R test_widgets_ov_text_field`); CTEST_JOBS sets its parallelism.
set -euo pipefail
build=${1:-build}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home/.local/share/keyrings" "$root/data" "$root/config" "$root/cache" "$root/tmp"
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
export TMPDIR="$root/tmp" QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$root/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Not exec: this shell stays to remove the folder when the run ends, and hands on ctest's status.
status=0
dbus-run-session -- bash -c '
  printf "%s" "test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  build=$0
  ctest --test-dir "$build" --output-on-failure -j "${CTEST_JOBS:-$(nproc)}" "$@"' "$build" "${@:2}" || status=$?
exit "$status"
