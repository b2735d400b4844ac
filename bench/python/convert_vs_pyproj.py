#!/usr/bin/python3
r"""The Python module against PROJ's Python interface on the same numpy arrays, in one run.

1,000,000 random points of UTM zone 32 north (the zone keeps PROJ to one transformer, as a user
who knows the zone would write it), geodetic to UTM and back, each side timed as the best of
several repetitions of the whole array in one call. pyproj converts on the calling thread; quillon
on as many threads as --threads says (by default one per processor, as its calls do; 1 for the
single-threaded figures):

    PYTHONPATH=build/python /usr/bin/python3 bench/python/convert_vs_pyproj.py
    PYTHONPATH=build/python /usr/bin/python3 bench/python/convert_vs_pyproj.py --threads 1

Both sides return new arrays, whose memory glibc takes back from and returns to the kernel on every
call by default; page faults then cost more than the conversion. The second pair of rows writes
into arrays allocated once (quillon's out=, pyproj's inplace=True), as a batch loop would. The last
pair converts point by point, as a script does that reads one point at a time: --one-by-one points
(100,000 by default), each side called with Python floats and giving a point back. To
measure new arrays with freed memory kept in the process (both sides alike):

    GLIBC_TUNABLES=glibc.malloc.trim_threshold=1073741824:glibc.malloc.mmap_threshold=1073741824 \
        PYTHONPATH=build/python /usr/bin/python3 bench/python/convert_vs_pyproj.py
"""

import argparse
import os
import time

import numpy as np
from pyproj import Transformer

import quillon

GEODETIC = "+proj=longlat +ellps=WGS84 +no_defs"
UTM_32N = "+proj=utm +zone=32 +ellps=WGS84 +no_defs"


def best_of_both(quillon_call, pyproj_call, repeat, pyproj_setup=None):
    """The best time of each side, the two run in turn (quillon, pyproj, quillon, ...) so that a
    stretch of a busy machine falls on both; pyproj_setup, when given, runs untimed before each
    pyproj run."""
    best = [float("inf"), float("inf")]
    for _ in range(repeat):
        for side, call in enumerate((quillon_call, pyproj_call)):
            if side == 1 and pyproj_setup is not None:
                pyproj_setup()
            start = time.perf_counter()
            call()
            best[side] = min(best[side], time.perf_counter() - start)
    return best


def report(name, points, quillon_s, pyproj_s):
    q_rate, p_rate = points / quillon_s, points / pyproj_s
    print(
        f"{name:24s}  quillon {quillon_s / points * 1e9:7.1f} ns/point {q_rate / 1e6:7.2f} Mpoints/s   "
        f"pyproj {pyproj_s / points * 1e9:7.1f} ns/point {p_rate / 1e6:7.2f} Mpoints/s   "
        f"ratio {q_rate / p_rate:5.1f}x"
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--points", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--one-by-one", type=int, default=100_000, help="points converted one call each")
    parser.add_argument("--threads", type=int, default=None, help="quillon's threads (default: one per processor)")
    args = parser.parse_args()
    threads = args.threads

    rng = np.random.default_rng(1)
    lat = rng.uniform(0.0, 84.0, args.points)
    lon = rng.uniform(6.0, 12.0, args.points)

    to_utm = quillon.Converter("gdc", "utm")
    to_gdc = quillon.Converter("utm", "gdc")
    proj_to_utm = Transformer.from_crs(GEODETIC, UTM_32N, always_xy=True)
    proj_to_gdc = Transformer.from_crs(UTM_32N, GEODETIC, always_xy=True)

    # The same answers first, so the two sides do the same work.
    _, _, easting, northing = to_utm.convert(lat, lon)
    proj_e, proj_n = proj_to_utm.transform(lon, lat)
    worst = np.hypot(easting - proj_e, northing - proj_n).max()
    shown = threads if threads is not None else f"one per processor, {len(os.sched_getaffinity(0))}"
    print(f"{args.points} points, largest difference from PROJ {worst * 1000:.3f} mm; quillon threads: {shown}")

    report(
        "gdc->utm",
        args.points,
        *best_of_both(
            lambda: to_utm.convert(lat, lon, threads=threads), lambda: proj_to_utm.transform(lon, lat), args.repeat
        ),
    )
    report(
        "utm->gdc",
        args.points,
        *best_of_both(
            lambda: to_gdc.convert(32, "N", easting, northing, threads=threads),
            lambda: proj_to_gdc.transform(proj_e, proj_n),
            args.repeat,
        ),
    )

    # Into arrays allocated once. pyproj transforms its inputs in place, so they are refilled,
    # untimed, before each run.
    n = args.points
    utm_out = (np.empty(n, np.uint8), np.empty(n, "<U1"), np.empty(n), np.empty(n))
    gdc_out = (np.empty(n), np.empty(n))
    x, y = np.empty(n), np.empty(n)

    def refill(a, b):
        def setup():
            x[:] = a
            y[:] = b

        return setup

    report(
        "gdc->utm, arrays reused",
        args.points,
        *best_of_both(
            lambda: to_utm.convert(lat, lon, out=utm_out, threads=threads),
            lambda: proj_to_utm.transform(x, y, inplace=True),
            args.repeat,
            refill(lon, lat),
        ),
    )
    report(
        "utm->gdc, arrays reused",
        args.points,
        *best_of_both(
            lambda: to_gdc.convert(32, "N", easting, northing, out=gdc_out, threads=threads),
            lambda: proj_to_gdc.transform(x, y, inplace=True),
            args.repeat,
            refill(proj_e, proj_n),
        ),
    )

    # Point by point: Python floats in, one point out per call.
    m = min(args.one_by_one, n)
    lats, lons = lat[:m].tolist(), lon[:m].tolist()
    eastings, northings = easting[:m].tolist(), northing[:m].tolist()

    def each(call, a, b):
        return lambda: [call(p, q) for p, q in zip(a, b)]

    report(
        "gdc->utm, one by one",
        m,
        *best_of_both(
            each(to_utm.convert, lats, lons), each(proj_to_utm.transform, lons, lats), args.repeat
        ),
    )
    report(
        "utm->gdc, one by one",
        m,
        *best_of_both(
            each(lambda e, n: to_gdc.convert(32, "N", e, n), eastings, northings),
            each(proj_to_gdc.transform, eastings, northings),
            args.repeat,
        ),
    )


if __name__ == "__main__":
    main()
