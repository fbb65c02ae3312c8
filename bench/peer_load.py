#!/usr/bin/env python3
# The load of the reader benchmark's two-port files by a Python network library, for the
# record beside our own: a warm, in-process Network(file) and what a viewer shows from it, the
# import not counted. Two loads are timed:
#   matched  what the program shows: the shown parameters' magnitude in dB and angle in
#            degrees, and each one's own series impedance Z = R0 (1 + s_ii) / (1 - s_ii) from
#            its reflection s_ii with the port's reference impedance R0 (reflview's s11 and
#            s22) - the viewers compute no more;
#   full     the library's own s_db, s_deg and z (the whole impedance matrix, a matrix
#            inversion per point).
# Prints one line of JSON: {"matched": {"FILE": median microseconds, ...}, "full": {...}}, or
# {} when the library does not import.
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
    def full(f):
        n = skrf.Network(f)
        return n.s_db, n.s_deg, n.z

    def matched(f):
        n = skrf.Network(f)
        ports = min(n.nports, 2)
        s = n.s[:, :ports, :ports]
        db = 20.0 * np.log10(np.abs(s))
        deg = np.angle(s, deg=True)
        z = []
        for i in range(ports):
            g = n.s[:, i, i]
            z.append(n.z0[:, i] * (1.0 + g) / (1.0 - g))
        return db, deg, z

    def median_us(once, f):
        once(f)  # warm: the file in the page cache, the library's first-call costs paid
        times = []
        budget = time.perf_counter() + 3.0
        while len(times) < 5 or (time.perf_counter() < budget and len(times) < 200):
            t = time.perf_counter()
            once(f)
            times.append(time.perf_counter() - t)
        times.sort()
        return times[len(times) // 2] * 1e6

    out = {"matched": {}, "full": {}}
    for f in files:
        out["matched"][f] = median_us(matched, f)
        out["full"][f] = median_us(full, f)
    print(json.dumps(out))


main(sys.argv[1:])
