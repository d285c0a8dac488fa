#!/bin/sh
# Plays the same headless bot run with two builds of the game and compares everything it leaves
# behind: the console log (phases, results, ad flow), the report and its chart, and every file of
# the data folder (saves, preferences, analytics and haptics logs). Each run uses the same data
# folder path, so the two logs can be compared as they stand. Prints each build's wall time and
# "identical" (exit 0) or the first differences (exit 1).
#
#   bench/compare-bot-run.sh BEFORE_GRAVIK AFTER_GRAVIK [LEVELS] [CPU]
#
# LEVELS defaults to 1-20, CPU (the core each run is pinned to) to 2.
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 BEFORE_GRAVIK AFTER_GRAVIK [LEVELS] [CPU]" >&2
    exit 2
fi
before=$1
after=$2
levels=${3:-1-20}
cpu=${4:-2}
content="$(cd "$(dirname "$0")/.." && pwd)/content"
work=$(mktemp -d "${TMPDIR:-/tmp}/gravik-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

play() { # binary, name
    rm -rf "$work/run"
    mkdir -p "$work/run/data"
    start=$(date +%s.%N)
    taskset -c "$cpu" "$1" --headless --bot --levels "$levels" --content "$content" \
        --data-dir "$work/run/data" --report "$work/run/report.json" >"$work/run/log.txt" 2>&1 || {
        echo "$2: the run failed (exit $?), its log:" >&2
        tail -20 "$work/run/log.txt" >&2
        exit 1
    }
    end=$(date +%s.%N)
    echo "$2: $(echo "$end - $start" | bc) s wall"
    mv "$work/run" "$work/$2"
}

play "$before" before
play "$after" after
if diff -r "$work/before" "$work/after" >"$work/diff.txt"; then
    echo "identical: log, report, chart and data folder of --levels $levels"
else
    echo "DIFFERENT:"
    head -40 "$work/diff.txt"
    exit 1
fi
