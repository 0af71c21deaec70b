#!/usr/bin/env bash
# Runs the whole suite ROUNDS times (default 5) while one busy loop per core competes with it, so that a test
# which only passes when the database thread or the worker pool answers in time shows up. Lists every test that
# failed at least once (the CTest name and, where the output names it, the failing test function) and ends with
# one summary line. Exits non-zero when anything failed.
set -uo pipefail
build=${1:-build}
rounds=${ROUNDS:-5}
cd "$(dirname "$0")/.."
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "test-stress: ROUNDS must be a positive whole number, not '$rounds'" >&2
    exit 2
fi

logs=$(mktemp -d)
workers=()
stop_workers() {
    for pid in "${workers[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${workers[@]}"; do
        wait "$pid" 2>/dev/null
    done
    workers=()
}
trap 'stop_workers; rm -rf "$logs"' EXIT
trap 'exit 130' INT TERM

cores=$(nproc)
for ((i = 0; i < cores; ++i)); do
    bash -c 'while :; do :; done' &
    workers+=("$!")
done
echo "test-stress: $rounds rounds with $cores busy workers"

failed_rounds=0
for ((round = 1; round <= rounds; ++round)); do
    log="$logs/round-$round.log"
    if bash scripts/run-tests.sh "$build" >"$log" 2>&1; then
        echo "round $round/$rounds: passed"
    else
        failed_rounds=$((failed_rounds + 1))
        echo "round $round/$rounds: FAILED"
        # The CTest summary ("  12 - test_pages_home_page (Failed)") and the test functions QTest names.
        sed -n 's/^[[:space:]]*[0-9]\+ - \([^ ]*\) (\(.*\))$/\1 (\2)/p' "$log" | sort -u | sed "s/^/  round $round: /"
        grep -o '^FAIL!  : [^ ]*' "$log" | sed 's/^FAIL!  : //' | sort -u | sed "s/^/  round $round:   /"
        cp "$log" "$build/stress-round-$round.log" 2>/dev/null || true
    fi
    sed -n 's/^[[:space:]]*[0-9]\+ - \([^ ]*\) (.*)$/\1/p' "$log" >>"$logs/failed-tests"
    grep -o '^FAIL!  : [^ ]*' "$log" | sed 's/^FAIL!  : //' >>"$logs/failed-functions"
done
stop_workers

echo
if [[ $failed_rounds -eq 0 ]]; then
    echo "test-stress summary: $rounds rounds, 0 failures"
    exit 0
fi
echo "tests that failed at least once (times failed):"
sort "$logs/failed-tests" | uniq -c | sort -rn | sed 's/^ */  /'
if [[ -s "$logs/failed-functions" ]]; then
    echo "test functions that failed at least once (times failed):"
    sort "$logs/failed-functions" | uniq -c | sort -rn | sed 's/^ */  /'
fi
echo "test-stress summary: $rounds rounds, $failed_rounds failed," \
    "$(sort -u "$logs/failed-tests" | wc -l) tests failed at least once (logs in $build/stress-round-*.log)"
exit 1
