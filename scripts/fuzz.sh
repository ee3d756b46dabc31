#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with the address and undefined-behaviour sanitizers, the
# "fuzz" preset) and runs each on its seeds for a while: ./test.sh runs them for 15 seconds each.
#
#   scripts/fuzz.sh                    # every target, 15 s each, one after the other
#   scripts/fuzz.sh 600                # ten minutes each
#   scripts/fuzz.sh 600 section world  # only these
#   FUZZ_JOBS=6 scripts/fuzz.sh 600    # six at a time
#
# The corpus a run grows is kept in build/fuzz/corpus/<target>/ for the next run; an input that breaks
# a target is written to build/fuzz/findings/<target>/ and the run fails. To replay one:
#   build/fuzz/fuzz_<target> build/fuzz/findings/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-15}
[ $# -gt 0 ] && shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(preferences savegame section world localization script)
fi
jobs=${FUZZ_JOBS:-1}

scripts/setup-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

out=build/fuzz
# The shipped files each target starts from, besides its own seeds in tests/fuzz/seeds/<target>/.
shipped() {
  case "$1" in
    section) echo data/sections tests/data/sections-broken ;;
    localization) echo data/lang ;;
  esac
}

run() {
  local t=$1
  mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs"
  [ "$t" = world ] && cp data/world.json "$out/corpus/$t/world.json"
  # shellcheck disable=SC2046
  if "$out/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" "tests/fuzz/seeds/$t" $(shipped "$t") \
      >"$out/logs/$t.log" 2>&1; then
    local runs cov
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$t.log" | grep -o '[0-9]*$' || echo '?')
    cov=$(grep -o 'cov: [0-9]*' "$out/logs/$t.log" | tail -1 || true)
    echo "fuzz $t: ${seconds} s, $runs inputs, $cov, nothing found"
  else
    echo "fuzz $t: FAILED (log: $out/logs/$t.log, input kept in $out/findings/$t/)"
    grep -E 'ERROR|SUMMARY|property broken|Test unit written' "$out/logs/$t.log" | head -20 || tail -30 "$out/logs/$t.log"
    return 1
  fi
}

failed=0
pids=()
for t in "${targets[@]}"; do
  if [ ! -x "$out/fuzz_$t" ]; then
    echo "no fuzz target '$t' (there are: preferences savegame section world localization script)" >&2
    exit 2
  fi
  run "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do
  wait "$p" || failed=1
done
exit $failed
