#!/usr/bin/env bash
# Every speed goal of opening, saving, building meshes, titling and exporting in one table: the figure, its
# anchor measured in the same run (or the fixed budget it is held to) and their ratio, on two cores and on
# all cores, with the load printed. The goals read the ratio: open <= 0.5, save <= 0.5, meshes and titling
# <= 1 (8 ms budgets, half a 60 Hz frame), export >= 0.9.
# Usage: [PAIR_CORES=6,7] [ALL_CORES=2-7] bench/compare.sh <Release build-dir with -DORVANTI_BENCHMARKS=ON> [runs]
# PAIR_CORES and ALL_CORES name the two core sets in taskset's form, for a machine whose first cores are taken;
# by default the first two cores and all of them.
set -euo pipefail
build="$(cd "$1" && pwd)"
runs="${2:-3}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }
row() { printf '%-46s %-10s %12s %14s %8s\n' "$@"; }
# A benchmark's figure as Google Benchmark writes it in CSV: column $3 of the row named $2 of program $1.
# The file holds one block per filter run, each under its own header, which quotes the counters' names.
figure() {
  awk -F, -v name="\"$2\"" -v column="$3" '
    $1 == "name" { for (i = 1; i <= NF; ++i) if ($i == column || $i == "\"" column "\"") at = i }
    $1 == name { print $at }' "$work/$1.csv"
}
# Runs program $2 on cores $1 once per filter given after it, into one CSV file. Google Benchmark's CSV
# writer stops the program when two benchmarks of one run report different counters, so the benchmarks a
# goal reads are run apart.
measure() {
  local cores="$1" program="$2"
  shift 2
  for filter in "$@"; do
    run taskset -c "$cores" "$build/bench/$program" --benchmark_filter="$filter" --benchmark_format=csv \
      --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true 2>/dev/null | sed -n '/^name,/,$p'
  done >"$work/$program.csv"
}
pair="${PAIR_CORES:-0,1}"
all="${ALL_CORES:-0-$(($(nproc) - 1))}"
export PAIR_CORES="$pair" ALL_CORES="$all"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
echo
echo "open and save (medians; the script runs both core sets):"
ORVANTI_CORE_SETS="$pair $all" bash "$here/document_open_save.sh" "$build" "$runs" 1000 10000 | grep -vE '^  (sprites|plistlib parse) '
for cores in "$pair" "$all"; do
  echo
  echo "cores $cores"
  row "measure" "unit" "figure" "anchor" "ratio"
  measure "$cores" PrimitivesBench .
  measure "$cores" ExtrusionBench '^BM_ExtrudePageOf200Outlines$'
  measure "$cores" TextObjectsBench '^BM_3DTextMeshOfCharacters/100$' '^BM_TitlingDocumentFrames'
  # A rebuild after a change is the goal; a new object's first build into fresh memory is shown beside it.
  for kind in rebuild "first build"; do
    slowest=$(awk -F, -v first="$([ "$kind" = rebuild ] && echo 0 || echo 1)" '
      NR > 1 && $1 ~ /_median"$/ && ($1 ~ /FirstBuild/) == first { gsub(/"/, "", $1); print $3 / 1e6, $1 }' \
      "$work/PrimitivesBench.csv" | sort -g | tail -n 1)
    row "slowest primitive $kind (${slowest#* })" "ms" "${slowest%% *}" "8" \
      "$(awk -v f="${slowest%% *}" 'BEGIN { printf "%.2f", f / 8 }')"
  done
  for entry in "ExtrusionBench BM_ExtrudePageOf200Outlines_median 200-outline extrusion" \
               "TextObjectsBench BM_3DTextMeshOfCharacters/100_median 3D text of 100 glyphs"; do
    read -r program name what <<<"$entry"
    ms=$(figure "$program" "$name" real_time)
    row "$what" "ms" "$ms" "8" "$(awk -v f="$ms" 'BEGIN { printf "%.2f", f / 8 }')"
  done
  titling=$(figure TextObjectsBench BM_TitlingDocumentFrames/manual_time_median median_ms)
  row "titling document, median frame" "ms" "$titling" "8" "$(awk -v f="$titling" 'BEGIN { printf "%.2f", f / 8 }')"
done
echo
echo "export (ExportBench runs both core sets itself; ratio = export fps / encoder fps for K sub-frames,"
echo "vs_serial against drawing then encoding, vs_slower against the slower of the two):"
run taskset -c "$all" "$build/bench/ExportBench" --benchmark_counters_tabular=true 2>/dev/null | sed -n '/^Benchmark/,$p'
