#!/usr/bin/env bash
# Peak memory of a fresh process opening the document of one hour-long group sprite placed a hundred times
# (reader and sprite tree with its tables), above the same program doing nothing; goal: under 300 MB.
# Usage: bench/open_memory.sh <build-dir with -DORVANTI_BENCHMARKS=ON>
set -euo pipefail
bench="$1/bench/DocumentBench"
peak_kb() {
  { /usr/bin/time -v "$bench" --benchmark_filter="$1" 2>&1 >/dev/null || true; } | awk -F': ' '/Maximum resident set size/ {print $2}'
}
empty=$(peak_kb '^$')
open=$(peak_kb '^BM_OpenHourLongGroupAHundredTimes$')
echo "empty program: $((empty / 1024)) MB, opening: $((open / 1024)) MB, above the empty program: $(((open - empty) / 1024)) MB"
