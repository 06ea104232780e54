#!/usr/bin/env bash
# Opening and saving the document of 1,000 animated sprites in fresh processes (the first open each time),
# on two cores and on all cores, under Xvfb with Mesa's software renderer; also the whole process's peak
# as /usr/bin/time sees it. Goals: open <= 0.5 s, save <= 0.3 s, peak <= 100 MB above the empty program.
# Usage: bench/document_open_save.sh <build-dir with -DORVANTI_BENCHMARKS=ON> [runs per core set]
set -euo pipefail
program="$(cd "$1" && pwd)/bench/DocumentOpenSave"
runs="${2:-3}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb
mkdir -p "$HOME"
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }
run "$program" --write "$work/documents" >/dev/null
document="$work/documents/Sprites/Sprites.ovx"
all="0-$(($(nproc) - 1))"
for cores in 0,1 "$all"; do
  echo "cores $cores:"
  for ((i = 0; i < runs; ++i)); do
    # Each run opens a fresh copy, so that the save of the one before changes nothing.
    rm -rf "$work/run" && cp -r "$work/documents/Sprites" "$work/run"
    run taskset -c "$cores" /usr/bin/time -f "  whole process peak %M kB" "$program" "$work/run/Sprites.ovx" 2>&1 |
      sed 's/^/  /'
  done
done
