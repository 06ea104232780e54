#!/usr/bin/env bash
# Playback of the reference document through the program's stage views at 1280 x 720, in one view and in
# four, against the minimal renderer (MinimalFrames, in its one-view and four-view modes) in the same run,
# program and renderer alternating round after round since the machine may be shared and noisy;
# antialiased as the program starts and without antialiasing; then an object dragged on the stage, by a
# mouse the X server moves every 4 ms whatever the program does, against the minimal renderer again. On two cores and on all cores, LP_NUM_THREADS set to the cores given,
# under Xvfb with Mesa's software renderer. Each phase lasts the seconds given, of which the first 2 are not
# counted.
# The minimal renderer runs twice for playback: unpaced, drawing as fast as it can (what the machine could
# draw), and paced by the program's 60 Hz render clock and its stride rule. The program's playback rate is
# measured against the paced figure, the goal's: both then show only frames on the clock's ticks, at a
# whole number of periods each, and the rate lost to that rounding is the clock's, not the drawing's. The
# drag redraws at each mouse move the program receives, with no clock, and is measured against the unpaced
# figure; both print the processor time of a frame, the main thread's and the renderer's threads', which the
# load of the machine changes less than the rates.
# Usage: bench/playback_frames.sh <build-dir with -DORVANTI_BENCHMARKS=ON> [seconds] [rounds]
#                                                                    (20 s phases, 2 rounds by default)
# XVFB_DISPLAY chooses the first display number xvfb-run tries (99 by default); PLAYBACK_CORES the core sets,
# as taskset takes them ("0-1 0-7", two cores and all cores, by default).
set -euo pipefail
bench="$(cd "$1" && pwd)/bench"
seconds="${2:-20}"
rounds="${3:-2}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb
run() { xvfb-run -a -n "${XVFB_DISPLAY:-99}" -s "-screen 0 2560x1440x24" "$@" 2>/dev/null | sed 's/^/    /'; }
# The cores of a taskset list such as "6,7" or "2-7".
count_cores() {
  local count=0 part
  for part in ${1//,/ }; do
    if [[ $part == *-* ]]; then count=$((count + ${part#*-} - ${part%-*} + 1)); else count=$((count + 1)); fi
  done
  echo "$count"
}
for set in ${PLAYBACK_CORES:-0-1 0-$(($(nproc) - 1))}; do
  cores=$(count_cores "$set")
  export LP_NUM_THREADS="$cores"
  for antialias in "" --no-antialias; do
    for round in $(seq "$rounds"); do
      echo "cores $set (LP_NUM_THREADS=$cores) ${antialias:-antialiased}, round $round, load average" \
        "$(cut -d' ' -f1-3 /proc/loadavg):"
      run taskset -c "$set" "$bench/PlaybackFrames" "$seconds" $antialias
      for views in "" --four-views; do
        run taskset -c "$set" "$bench/MinimalFrames" "$seconds" $antialias $views
        run taskset -c "$set" "$bench/MinimalFrames" "$seconds" $antialias $views --paced
      done
    done
  done
  for round in $(seq "$rounds"); do
    echo "cores $set (LP_NUM_THREADS=$cores) antialiased, dragging, round $round, load average" \
      "$(cut -d' ' -f1-3 /proc/loadavg):"
    run taskset -c "$set" "$bench/PlaybackFrames" "$seconds" --drag
    run taskset -c "$set" "$bench/MinimalFrames" "$seconds"
  done
done
