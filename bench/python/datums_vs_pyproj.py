#!/usr/bin/python3
r"""The Python module across a datum shift against PROJ's Python interface, in one run.

1,000,000 random points on NAD 27 (the contiguous United States, 26..49 N, 101.99..96.01 W) to UTM zone
14 on WGS 84 with the agency's NAD 27 translation: pyproj runs the same three-dimensional pipeline
(geocentric, translation, back, UTM) with the same three numbers, and with heights above mean sea
level the EGM96 geoid as well (its height kept through the shift, as a height above the geoid is).
Each side is timed as the best of several repetitions of the whole array in one call, into arrays
allocated once, on one thread as pyproj runs (--threads 0: one per processor):

    PYTHONPATH=build/python /usr/bin/python3 bench/python/datums_vs_pyproj.py
"""

import argparse

import numpy as np
from pyproj import Transformer

import quillon
from convert_vs_pyproj import best_of_both  # beside this file


def pipeline(shift, msl):
    keep = ("+step +proj=push +v_3 ", "+step +proj=pop +v_3 +step +proj=vgridshift +grids=egm96_15.gtx +multiplier=1 ")
    return (
        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad "
        + (keep[0] if msl else "")
        + "+step +proj=cart +ellps=clrk66 +step +proj=helmert +x={} +y={} +z={} ".format(*shift)
        + "+step +inv +proj=cart +ellps=WGS84 "
        + (keep[1] if msl else "")
        + "+step +proj=utm +zone=14 +ellps=WGS84"
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--points", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--threads", type=int, default=1, help="quillon's threads; 0: one per processor")
    args = parser.parse_args()
    threads = {"threads": args.threads} if args.threads > 0 else {}

    n = args.points
    rng = np.random.default_rng(1927)
    lat, lon, h = rng.uniform(26.0, 49.0, n), rng.uniform(-101.99, -96.01, n), rng.uniform(0.0, 3000.0, n)
    shift = (-8.0, 160.0, 176.0)  # NAS-C's translation, metres, as quillon-convert --list datums shows it
    out = (np.empty(n, np.uint8), np.empty(n, "<U1"), np.empty(n), np.empty(n), np.empty(n))
    x, y, z = np.empty(n), np.empty(n), np.empty(n)

    def refill():
        x[:], y[:], z[:] = lon, lat, h

    print(f"{n} points, NAD 27 ({shift[0]:g}, {shift[1]:g}, {shift[2]:g} m) to UTM zone 14 on WGS 84")
    for name, source in (("heights on Clarke 1866", "gdc:datum=NAS-C"), ("heights above MSL", "gdc:datum=NAS-C,vdatum=MSL")):
        converter = quillon.Converter(source, "utm")  # every point lies in zone 14
        proj = Transformer.from_pipeline(pipeline(shift, "MSL" in source))
        converter.convert(lat, lon, h, out=out, **threads)
        refill()
        proj.transform(x, y, z, inplace=True)
        worst = max(np.abs(out[2] - x).max(), np.abs(out[3] - y).max(), np.abs(out[4] - z).max())
        q, p = best_of_both(
            lambda: converter.convert(lat, lon, h, out=out, **threads),
            lambda: proj.transform(x, y, z, inplace=True),
            args.repeat,
            refill,
        )
        print(
            f"{name:24s} quillon {q / n * 1e9:6.1f} ns/point   pyproj {p / n * 1e9:6.1f} ns/point   "
            f"ratio {p / q:5.1f}x   largest difference {worst * 1000:.3f} mm"
        )


if __name__ == "__main__":
    main()
