#!/usr/bin/env bash
# Opening and saving documents of N animated sprites in fresh processes (the first open each time), on two
# cores and on all cores, under Xvfb with Mesa's software renderer, against Python's plistlib parsing the
# same file in the same run: the two take turns (A, B, A, B, ...) so that both see the same load.
# Prints each run, then per sprite count and core set the medians and the ratios the goals read:
#   open and first frame / plistlib parse <= 0.5;  save / open <= 0.5;  memory after open <= 20 KB a sprite;
#   peak during save <= 100 MB above the opened document at 1,000 sprites.
# Usage: bench/document_open_save.sh <build-dir with -DORVANTI_BENCHMARKS=ON> [runs] [sprite counts...]
# ORVANTI_CORE_SETS names other core sets for taskset (e.g. "6,7 2-7" on a machine whose first cores are
# taken); by default the first two cores and all of them.
set -euo pipefail
program="$(cd "$1" && pwd)/bench/DocumentOpenSave"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
runs="${2:-3}"
shift $(($# < 2 ? $# : 2))
counts=("${@:-1000 10000}")
counts=(${counts[*]})
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb
mkdir -p "$HOME"
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "nan") }'; }
field() { sed -n "s/.*$1 \([0-9.]*\) ms.*/\1/p"; }
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r -a core_sets <<<"${ORVANTI_CORE_SETS:-0,1 0-$(($(nproc) - 1))}"
for count in "${counts[@]}"; do
  run "$program" --write "$work/documents-$count" "$count" >/dev/null
  document="$work/documents-$count/Sprites/Sprites.ovx"
  for cores in "${core_sets[@]}"; do
    : >"$work/open" ; : >"$work/save" ; : >"$work/parse" ; : >"$work/memory" ; : >"$work/savepeak"
    echo "$count sprites, cores $cores:"
    for ((i = 0; i < runs; ++i)); do
      # Each run opens a fresh copy, so that the save of the one before changes nothing.
      rm -rf "$work/run" && cp -r "$work/documents-$count/Sprites" "$work/run"
      # The two take turns going first too: the first of a pair runs on a colder machine.
      ((i % 2)) && parse=$(taskset -c "$cores" python3 "$here/plistlib_parse.py" "$document")
      line=$(run taskset -c "$cores" "$program" "$work/run/Sprites.ovx" | tr '\n' ' ')
      echo "  $line"
      echo "$line" | field "open and first frame" >>"$work/open"
      echo "$line" | sed -n 's/.*save \([0-9.]*\) ms.*/\1/p' >>"$work/save"
      echo "$line" | sed -n 's/.*after open [0-9.]* MB (+\([0-9.]*\) MB).*/\1/p' >>"$work/memory"
      echo "$line" | sed -n 's/.*after save [0-9.]* MB (+\([0-9.]*\) MB).*/\1/p' >>"$work/savepeak"
      ((i % 2)) || parse=$(taskset -c "$cores" python3 "$here/plistlib_parse.py" "$document")
      echo "  plistlib parse $parse ms"
      echo "$parse" >>"$work/parse"
    done
    open=$(median <"$work/open"); save=$(median <"$work/save"); parse=$(median <"$work/parse")
    memory=$(median <"$work/memory"); savepeak=$(median <"$work/savepeak")
    awk -v n="$count" -v o="$open" -v s="$save" -v p="$parse" -v m="$memory" -v sp="$savepeak" 'BEGIN {
      printf "  median: open and first frame %.0f ms, plistlib %.0f ms, ratio %.2f (goal <= 0.5)\n", o, p, o / p
      printf "          save %.0f ms, save / open %.2f (goal <= 0.5)\n", s, s / o
      printf "          memory after open +%.1f MB, %.1f KB a sprite (goal <= 20); save peak above open %.1f MB\n",
             m, m * 1024 / n, sp - m }'
  done
done
