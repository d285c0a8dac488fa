#!/usr/bin/env bash
# Runs every fuzz target of a build for a set time each and prints one summary line per target.
# Usage: tools/run-fuzz.sh <seconds per target> [build folder, default build/asan]
# Each target starts from its regression inputs (fuzz/regressions/<target>/) and the content files
# it loads; what it learns is kept in <build>/fuzz/corpus/<target>/, what it finds (crashes,
# hangs) in <build>/fuzz/findings/<target>/. Exits 1 when any target found something.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:?seconds per target}"
build="${2:-build/asan}"

# Seed folders beside each target's own regression inputs.
seeds() {
  case "$1" in
    fuzz_scene) echo content/scenes content/levels tests/content/scenes tests/content/prefabs ;;
    fuzz_assets) echo content/animators content/timelines content/resources content/cameras content/materials ;;
    fuzz_save) echo ;;
    fuzz_prefs) echo ;;
    fuzz_input_script) echo ;;
    fuzz_audio) echo content/sounds ;;
    fuzz_level) echo content/levels ;;
    fuzz_remote_config) echo ;;
    fuzz_ad_settings) echo ;;
    fuzz_report) echo ;;
    *) echo ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
status=0
found=0
for program in "$build"/fuzz/fuzz_*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  found=1
  target="$(basename "$program")"
  corpus="$build/fuzz/corpus/$target"
  findings="$build/fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  dirs=("$corpus")
  [ -d "fuzz/regressions/$target" ] && dirs+=("fuzz/regressions/$target")
  for d in $(seeds "$target"); do
    [ -d "$d" ] && dirs+=("$d")
  done
  log="$build/fuzz/$target.log"
  set +e
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${dirs[@]}" >"$log" 2>&1
  code=$?
  set -e
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  if [ "$code" -eq 0 ]; then
    echo "fuzz: $target: ${runs:-?} runs in ${seconds} s, no findings"
  else
    status=1
    echo "fuzz: $target: FINDING after ${runs:-?} runs (exit $code); inputs in $findings, log $log" >&2
    grep -E "ERROR|SUMMARY|fuzz finding|runtime error" "$log" | head -5 >&2 || true
  fi
done
if [ "$found" -eq 0 ]; then
  echo "fuzz: no fuzz_* programs under $build/fuzz (build the asan preset)" >&2
  exit 1
fi
exit "$status"
