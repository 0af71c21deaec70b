#!/usr/bin/env bash
# Brings the build graph up to date, then drops every moc timestamp older than its target's autogen settings, so
# headers added since the last build are run through moc (the timestamp alone only follows headers it has seen).
set -euo pipefail
build=${1:-build}
[ -f "$build/build.ninja" ] || exit 0
ninja -C "$build" build.ninja >/dev/null
find "$build" -path '*_autogen/timestamp' -print0 | while IFS= read -r -d '' stamp; do
  autogen=$(dirname "$stamp")
  info="$(dirname "$autogen")/CMakeFiles/$(basename "$autogen").dir/AutogenInfo.json"
  if [ -f "$info" ] && [ "$info" -nt "$stamp" ]; then rm -f "$stamp"; fi
done
