#!/usr/bin/env bash
# x-session.sh [--input-method] COMMAND [ARGS...]
# Runs COMMAND in an X session of its own, as a writer's Linux desktop has it: Xvfb on the first free display from
# :90 up (1600x1000), openbox as window manager and, with --input-method, a private D-Bus session with fcitx5 and
# its pinyin method (off until `fcitx5-remote -o`). COMMAND gets DISPLAY, QT_QPA_PLATFORM=xcb and, with the input
# method, QT_IM_MODULE=fcitx and XMODIFIERS=@im=fcitx. Where a tool is missing it says so and exits 77, which
# CTest counts as skipped. Exits with COMMAND's status.
set -u
im=0
if [ "${1:-}" = --input-method ]; then im=1; shift; fi
need=(Xvfb openbox xdotool)
[ "$im" = 1 ] && need+=(dbus-run-session fcitx5 fcitx5-remote)
for tool in "${need[@]}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
if [ "$im" = 1 ] && ! ls /usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so \
    >/dev/null 2>&1; then
  echo "SKIP: the fcitx5 frontend for Qt 6 (fcitx5-frontend-qt6) is not installed"
  exit 77
fi

h=$(mktemp -d)
mkdir -p "$h/config/fcitx5" "$h/run" "$h/data" "$h/cache"
chmod 700 "$h/run"
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >"$h/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=":$n"
HOME="$h" XDG_CONFIG_HOME="$h/config" openbox >"$h/wm.log" 2>&1 &
wpid=$!
cleanup() {
  kill "$wpid" 2>/dev/null
  kill "$xpid" 2>/dev/null
  wait "$wpid" "$xpid" 2>/dev/null
  rm -rf "$h"
}
trap cleanup EXIT
# openbox answers the window-manager check once it owns the screen
if command -v xprop >/dev/null 2>&1; then
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
else
  sleep 1
fi
export QT_QPA_PLATFORM=xcb
if [ "$im" = 0 ]; then
  "$@"
  exit $?
fi

cat >"$h/config/fcitx5/profile" <<'P'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
P
export FCITX_SESSION_HOME="$h"
dbus-run-session -- bash -c '
  HOME=$FCITX_SESSION_HOME XDG_CONFIG_HOME=$FCITX_SESSION_HOME/config XDG_DATA_HOME=$FCITX_SESSION_HOME/data \
    XDG_CACHE_HOME=$FCITX_SESSION_HOME/cache XDG_RUNTIME_DIR=$FCITX_SESSION_HOME/run \
    fcitx5 -d --replace >"$FCITX_SESSION_HOME/fcitx.log" 2>&1
  # asking before fcitx5 owns its bus name would start a second one by bus activation
  for _ in $(seq 100); do grep -q "Loaded addon pinyin" "$FCITX_SESSION_HOME/fcitx.log" 2>/dev/null && break; sleep 0.1; done
  sleep 0.5
  export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
  "$@"
  rc=$?
  fcitx5-remote -e >/dev/null 2>&1
  exit $rc' x-session "$@"
