#!/usr/bin/env python3
"""Times Python's plistlib writing and reading the same document as bench/PropertyListBench.cpp.

Prints, for XML and binary, the encoded size and the throughput of dumps and loads in MiB/s (the unit
Google Benchmark's bytes_per_second shows), best of several runs.
Usage: python3 bench/plistlib_bench.py [repeats]
"""
import datetime
import math
import plistlib
import sys
import time

# Sprite counts that make each encoded form about 5 MB, as in PropertyListBench.cpp.
SPRITES = {plistlib.FMT_XML: 800, plistlib.FMT_BINARY: 5000}


def make_document(sprites):
    start = datetime.datetime(2024, 1, 1, 12, 0)
    items = []
    for i in range(sprites):
        curves = {f"kTimeGenPos{k}": [math.sin((i * 16 + j) * 0.25 + k) for j in range(16)] for k in range(8)}
        cast = {"className": "ZTGLCube", "mColor": "{{1, 0.5}, {0.25, 1}}", "mTexture": bytes([i % 256]) * 64}
        sprite = {"start": i * 1.5, "duration": 120.0, "gTimeDict": curves, "castDict": cast}
        items.append({"name": f"Sprite {i}", "kind": i % 26, "onOff": True, "locked": False,
                      "created": start + datetime.timedelta(seconds=i), "spriteDict": sprite})
    return {"gEndTime": 800, "spritesDict": {"subItems": items}}


def best_time(action, repeats):
    best = math.inf
    for _ in range(repeats):
        began = time.perf_counter()
        action()
        best = min(best, time.perf_counter() - began)
    return best


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    for name, fmt in (("Xml", plistlib.FMT_XML), ("Binary", plistlib.FMT_BINARY)):
        document = make_document(SPRITES[fmt])
        encoded = plistlib.dumps(document, fmt=fmt, sort_keys=True)
        mib = len(encoded) / (1024 * 1024)
        write = best_time(lambda: plistlib.dumps(document, fmt=fmt, sort_keys=True), repeats)
        read = best_time(lambda: plistlib.loads(encoded), repeats)
        print(f"plistlib {name:6} {len(encoded) / 1e6:6.2f} MB  "
              f"write {write * 1000:7.1f} ms {mib / write:7.1f} MiB/s  "
              f"read {read * 1000:7.1f} ms {mib / read:7.1f} MiB/s")


if __name__ == "__main__":
    main()
