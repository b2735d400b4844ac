#!/usr/bin/python3
"""Converts latitude and longitude held in Dask arrays to UTM on a dask.distributed cluster.

Without arguments it starts a local cluster of two worker processes on this machine; with
--scheduler it sends the same work to a running cluster's scheduler instead, whose workers need
the quillon package installed (the tools package, or PYTHONPATH at a build's python directory):

    /usr/bin/python3 python/examples/dask_convert.py --points 10000000
    /usr/bin/python3 python/examples/dask_convert.py --scheduler tcp://10.0.0.5:8786
"""

import argparse
import time

import dask.array as da
import numpy as np
from dask.distributed import Client, LocalCluster

import quillon


def utm_block(lat, lon, converter):
    """One block of points: its zones, eastings and northings as rows of one float64 array (a
    map_blocks function returns one array). Each task already has a core of its own (one
    single-threaded worker per core), so the conversion stays on the task's thread."""
    zone, hemisphere, easting, northing = converter.convert(lat, lon, errors="nan", threads=1)
    signed_zone = np.where(hemisphere == "S", -1.0, 1.0) * zone  # south as a negative zone
    return np.stack([signed_zone, easting, northing])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scheduler", help="address of a running scheduler, e.g. tcp://10.0.0.5:8786")
    parser.add_argument("--points", type=int, default=10_000_000)
    parser.add_argument("--block", type=int, default=1_000_000, help="points per Dask block")
    args = parser.parse_args()

    if args.scheduler:
        client = Client(args.scheduler)
    else:
        cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None)
        client = Client(cluster)
    print(f"workers: {len(client.scheduler_info()['workers'])}")

    # Random points on the land and sea UTM covers; real work would read them with da.from_zarr,
    # da.from_array over an HDF5 dataset, or dask.dataframe.
    state = da.random.RandomState(1)
    lat = state.uniform(-80, 84, size=args.points, chunks=args.block)
    lon = state.uniform(-180, 180, size=args.points, chunks=args.block)

    # The converter is sent to each worker as its two system texts and opened there.
    converter = quillon.Converter("gdc", "utm")
    utm = da.map_blocks(
        utm_block, lat, lon, converter=converter, new_axis=0, chunks=((3,), lat.chunks[0]), dtype=np.float64
    )

    start = time.perf_counter()
    zone, easting, northing = utm.compute()
    seconds = time.perf_counter() - start
    print(f"{args.points} points in {seconds:.2f} s; first: zone {zone[0]:+.0f} {easting[0]:.3f} {northing[0]:.3f}")
    client.close()


if __name__ == "__main__":
    main()
