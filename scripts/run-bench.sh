#!/usr/bin/env bash
# Runs every benchmark program on the generated prose texts and prints their figures.
set -euo pipefail
build=${1:-build}
texts="$build/bench-texts"
mkdir -p "$texts"
here=$(cd "$(dirname "$0")/.." && pwd)
python3 "$here/bench/gen_prose.py" "$texts" 10000 100000 1000000 >/dev/null
export QT_QPA_PLATFORM=offscreen PLUMEO_BENCH_TEXTS="$texts"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
