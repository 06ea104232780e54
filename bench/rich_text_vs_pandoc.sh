#!/usr/bin/env bash
# The rich-text reader beside pandoc's RTF reader on the same files: one written by our writer (many styled
# runs, as text objects hold) and one written by pandoc from generated prose with bold and italic words, both
# about 1.75 MB. pandoc reads into its document tree and writes its short native form to /dev/null.
# Goal: ours no slower than pandoc. Usage: bench/rich_text_vs_pandoc.sh <build-dir with -DORVANTI_BENCHMARKS=ON>
set -euo pipefail
program="$(cd "$1" && pwd)/bench/RichTextRead"
command -v pandoc >/dev/null || { echo "pandoc is not installed"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
"$program" --write "$work/ours.rtf" 1792 >/dev/null
python3 - "$work/prose.md" <<'PY'
import random, sys
random.seed(52)
words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt".split()
with open(sys.argv[1], "w") as out:
    for paragraph in range(5500):
        line = []
        for _ in range(40):
            word = random.choice(words)
            mark = random.random()
            line.append("**%s**" % word if mark < 0.08 else "*%s*" % word if mark < 0.14 else word)
        out.write(" ".join(line) + "\n\n")
PY
pandoc -s "$work/prose.md" -t rtf -o "$work/pandoc.rtf"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for file in "$work/ours.rtf" "$work/pandoc.rtf"; do
  "$program" "$file" 3
  /usr/bin/time -f "  pandoc -f rtf: %e s, peak %M kB" pandoc -f rtf -t native "$file" -o /dev/null
done
