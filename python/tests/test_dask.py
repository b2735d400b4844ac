"""Scaling out: 10,000,000 points in Dask arrays converted on a dask.distributed local cluster of
two worker processes, block by block with map_blocks over a Converter sent to the workers; the
result equals the whole array converted at once in this process."""

import numpy as np
import pytest

import quillon

dask = pytest.importorskip("dask")
distributed = pytest.importorskip("distributed")
import dask.array as da  # noqa: E402

POINTS = 10_000_000
BLOCK = 1_000_000


@pytest.mark.dask
def test_local_cluster_of_two_processes_equals_one_process():
    state = da.random.RandomState(2026)
    lat = state.uniform(-80, 84, size=POINTS, chunks=BLOCK)
    lon = state.uniform(-180, 180, size=POINTS, chunks=BLOCK)
    converter = quillon.Converter("gdc", "utm")

    # Defined in here, so that it travels to the workers whole rather than by its module's name.
    def eastings_northings(lat, lon, converter):
        """One block's UTM eastings and northings, stacked as rows (map_blocks returns one array)."""
        _, _, easting, northing = converter.convert(lat, lon)
        return np.stack([easting, northing])

    result = da.map_blocks(
        eastings_northings, lat, lon, converter=converter, new_axis=0, chunks=((2,), lat.chunks[0]), dtype=np.float64
    )

    with distributed.LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None, silence_logs=50
    ) as cluster, distributed.Client(cluster) as client:
        assert len(client.scheduler_info()["workers"]) == 2
        on_cluster = result.compute()

    lat_here, lon_here = dask.compute(lat, lon, scheduler="synchronous")
    _, _, easting, northing = converter.convert(lat_here, lon_here)
    assert on_cluster.shape == (2, POINTS)
    np.testing.assert_array_equal(on_cluster[0], easting)
    np.testing.assert_array_equal(on_cluster[1], northing)
