#!/usr/bin/env bash
# Kills saves at random moments, with unnamed temporary files and without (as on file systems that have
# none), and reports what each kill left. Goal: every document readable and a whole version, no file
# left beside it once it is next opened.
# Usage: bench/save_kills.sh <build-dir with -DORVANTI_BENCHMARKS=ON> [kills, default 100] [folder]
set -euo pipefail
program="$(cd "$1" && pwd)/bench/SaveKills"
kills="${2:-100}"
work=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/save-kills.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "file system: $(stat -f -c %T "$work")"
status=0
for mode in unnamed named; do
  "$program" "$work/$mode" "$kills" "$mode" || status=1
done
exit $status
