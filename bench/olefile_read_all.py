#!/usr/bin/python3
"""Reads every stream of a compound file with olefile and prints the time it took.

Usage: /usr/bin/python3 bench/olefile_read_all.py [FILE]
FILE defaults to $LD_BENCH_FILE, else CompoundFileBench.cfb in the temporary folder
(the file that bench_CompoundFile leaves behind).
"""

import os
import statistics
import sys
import tempfile
import time

import olefile


def read_all(path):
    total = 0
    streams = 0
    with olefile.OleFileIO(path) as ole:
        for entry in ole.listdir(streams=True, storages=False):
            with ole.openstream(entry) as stream:
                total += len(stream.read())
            streams += 1
    return streams, total


def main():
    default = os.environ.get("LD_BENCH_FILE") or os.path.join(tempfile.gettempdir(), "CompoundFileBench.cfb")
    path = sys.argv[1] if len(sys.argv) > 1 else default
    runs = []
    for _ in range(5):
        start = time.perf_counter()
        streams, total = read_all(path)
        runs.append(time.perf_counter() - start)
    median = statistics.median(runs)
    print(f"olefile {olefile.__version__}: {streams} streams, {total} bytes; "
          f"median of {len(runs)}: {median * 1000:.0f} ms ({total / median / 1e6:.0f} MB/s)")


if __name__ == "__main__":
    main()
