#!/usr/bin/env bash
# x-session.sh [--input-method] COMMAND [ARGS...]
# Runs COMMAND in an X session of its own, as a writer's Linux desktop has it: Xvfb on a free display (1600x1000),
# openbox as window manager and, with --input-method, a private D-Bus session with fcitx5 and its pinyin method (off
# until `fcitx5-remote -o`). COMMAND starts only once the X server takes connections and the window manager owns
# the screen; when either ends first or is not up within a minute, the session says so and fails. COMMAND gets
# DISPLAY, QT_QPA_PLATFORM=xcb and, with the input method, QT_IM_MODULE=fcitx and XMODIFIERS=@im=fcitx. Where a
# tool is missing it says so and exits 77, which CTest counts as skipped. Exits with COMMAND's status.
set -u
im=0
if [ "${1:-}" = --input-method ]; then im=1; shift; fi
need=(Xvfb openbox xdotool xprop)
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
xpid=
wpid=
cleanup() {
  [ -n "$wpid" ] && kill "$wpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  wait $wpid $xpid 2>/dev/null
  rm -rf "$h"
}
trap cleanup EXIT

# until_up WHAT PID LOG CHECK...: waits until CHECK succeeds; fails, saying why, when PID ends first or after a
# minute (a machine so loaded that a server takes that long to start cannot run these tests).
until_up() {
  local what=$1 pid=$2 log=$3
  shift 3
  local end=$((SECONDS + 60))
  until "$@"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "x-session: $what ended before it was up:" >&2
      cat "$log" >&2
      return 1
    fi
    if [ "$SECONDS" -ge "$end" ]; then
      echo "x-session: $what was not up after 60 s:" >&2
      cat "$log" >&2
      return 1
    fi
    sleep 0.05
  done
}

# Xvfb picks a free display itself and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$h/display" >"$h/xvfb.log" 2>&1 &
xpid=$!
until_up "the X server (Xvfb)" "$xpid" "$h/xvfb.log" grep -q '^[0-9]' "$h/display" || exit 1
export DISPLAY=":$(head -n 1 "$h/display")"

# A window manager owns the screen once the root window names its check window and that window, which exists as
# long as the manager runs, names itself in turn.
wm_owns_screen() {
  local id
  id=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$id" ] && xprop -id "$id" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id # $id\$"
}
HOME="$h" XDG_CONFIG_HOME="$h/config" openbox >"$h/wm.log" 2>&1 &
wpid=$!
until_up "the window manager (openbox)" "$wpid" "$h/wm.log" wm_owns_screen || exit 1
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
