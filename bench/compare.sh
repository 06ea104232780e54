#!/usr/bin/env bash
# Every speed goal of opening, saving, building meshes, titling and exporting in one table: the figure, its
# anchor measured in the same run (or the fixed budget it is held to) and their ratio, on two cores and on
# all cores, with the load printed. The goals read the ratio: open <= 0.5, save <= 0.5, meshes and titling
# <= 1 (8 ms budgets, half a 60 Hz frame), export with K = 1 >= 0.9 against drawing then encoding on two
# cores and against the slower of the two on all cores, and >= 0.8 against the encoder alone without
# antialiasing on all cores. Below the export rows, the export's frame as the program's export renderer and
# a minimal renderer draw it, in processor time per frame: with every core busy, the export's rate against
# the encoder alone can be no better than the encoder's processor time over the drawing's and the encoder's.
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
# The export goals read K = 1: ExportBench's runs of 8 sub-frames are left to a run of it alone. Each run is a
# set of rounds in which the export, the encoder alone and the drawing alone take turns; it is made once.
echo "export, K = 1 (frames per second; the export, the encoder alone and the drawing alone take turns):"
row "measure" "unit" "figure" "anchor" "ratio"
for entry in "1/2/1 $pair serial" "1/0/1 $all slower" "1/0/0 $all encoder"; do
  read -r args cores against <<<"$entry"
  # JSON rather than CSV: the run's label holds commas (its core set).
  run taskset -c "$all" "$build/bench/ExportBench" --benchmark_filter="^BM_ExportAgainstEncoder/$args/" \
    --benchmark_format=json 2>/dev/null >"$work/ExportBench.json"
  read -r exported encoder draw serial slower ratio < <(python3 -c '
import json, sys
run = json.load(open(sys.argv[1]))["benchmarks"][0]
names = ("export_fps", "encoder_fps", "draw_only_fps", "vs_serial", "vs_slower", "ratio")
print(*("%.2f" % run[name] if name in run else "-" for name in names))' "$work/ExportBench.json")
  case "$against" in
    serial)
      row "export, cores $cores, vs draw then encode" "fps" "$exported" \
        "$(awk -v d="$draw" -v e="$encoder" 'BEGIN { printf "%.2f", 1 / (1 / d + 1 / e) }')" "$serial" ;;
    slower)
      row "export, cores $cores, vs slower of the two" "fps" "$exported" \
        "$(awk -v d="$draw" -v e="$encoder" 'BEGIN { printf "%.2f", d < e ? d : e }')" "$slower" ;;
    encoder)
      row "export, cores $cores, no antialiasing" "fps" "$exported" "$encoder" "$ratio" ;;
  esac
done
echo
echo "the export's frame without antialiasing, all cores (the program's export renderer and the minimal one in turns):"
run taskset -c "$all" "$build/bench/MinimalFrames" 20 --export 2>/dev/null | grep -A2 '^export frame' | tail -2
