#!/usr/bin/env bash
# Playback of the reference document through the program's stage views at 1280 x 720, in one view and in
# four, beside the same frames drawn in a bare offscreen loop and by the minimal renderer (MinimalFrames,
# the target rate); antialiased as the program starts and without antialiasing; on two cores and on all
# cores, under Xvfb with Mesa's software renderer; the program's views again with the timeline hidden,
# whose repaints have the stage window composed at every frame. glmark2's phong shading at the same size is
# run alongside when installed.
# Usage: bench/playback_frames.sh <build-dir with -DORVANTI_BENCHMARKS=ON> [seconds]
# XVFB_DISPLAY chooses the first display number xvfb-run tries (99 by default).
set -euo pipefail
bench="$(cd "$1" && pwd)/bench"
seconds="${2:-10}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb
run() { xvfb-run -a -n "${XVFB_DISPLAY:-99}" -s "-screen 0 2560x1440x24" "$@"; }
all="0-$(($(nproc) - 1))"
for cores in 0,1 "$all"; do
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  for antialias in "" --no-antialias; do
    echo "cores $cores ${antialias:-antialiased}:"
    run taskset -c "$cores" "$bench/PlaybackFrames" "$seconds" $antialias 2>/dev/null | sed 's/^/  /'
    echo "  with the timeline hidden (no composition of the stage window while playing):"
    run taskset -c "$cores" "$bench/PlaybackFrames" "$seconds" $antialias --timeline-hidden 2>/dev/null |
      grep -v "^offscreen" | sed 's/^/    /'
    run taskset -c "$cores" "$bench/MinimalFrames" "$seconds" $antialias 2>/dev/null | sed 's/^/  /'
  done
  if command -v glmark2 >/dev/null; then
    run taskset -c "$cores" glmark2 -s 1280x720 -b shading:shading=phong 2>&1 | grep -i "fps" | sed 's/^/  glmark2 /'
  fi
done
