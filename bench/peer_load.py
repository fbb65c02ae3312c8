#!/usr/bin/env python3
# The load of the reader benchmark's two-port files by a Python network library, for the
# record beside our own: a warm, in-process Network(file) and the three quantities a viewer
# shows from it (magnitude in dB, angle in degrees, impedance), the import not counted.
# Prints one line of JSON: {"FILE": median microseconds, ...}, or {} when the library does not
# import.
# Usage: peer_load.py FILE...
import json
import sys
import time


def main(files):
    try:
        import numpy as np
        # The Debian package predates numpy's removal of these aliases.
        for name, value in (("complex", complex), ("float", float), ("int", int),
                            ("bool", bool), ("object", object)):
            if name not in np.__dict__:
                setattr(np, name, value)
        import skrf
    except Exception:
        print("{}")
        return
    out = {}
    for f in files:
        def once():
            n = skrf.Network(f)
            return n.s_db, n.s_deg, n.z
        once()  # warm: the file in the page cache, the library's first-call costs paid
        times = []
        budget = time.perf_counter() + 3.0
        while len(times) < 5 or (time.perf_counter() < budget and len(times) < 200):
            t = time.perf_counter()
            once()
            times.append(time.perf_counter() - t)
        times.sort()
        out[f] = times[len(times) // 2] * 1e6
    print(json.dumps(out))


main(sys.argv[1:])
