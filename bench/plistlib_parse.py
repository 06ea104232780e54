#!/usr/bin/env python3
"""Prints the milliseconds Python's plistlib takes to parse a property-list file, read from memory: the anchor
against which opening the same document is measured (bench/document_open_save.sh).
Usage: python3 bench/plistlib_parse.py FILE
"""
import plistlib
import sys
import time

with open(sys.argv[1], "rb") as file:
    data = file.read()
began = time.perf_counter()
plistlib.loads(data)
print(f"{(time.perf_counter() - began) * 1000:.1f}")
