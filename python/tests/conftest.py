"""pytest setup for the quillon module's tests: run on the build tree's package (PYTHONPATH)."""


def pytest_configure(config):
    config.addinivalue_line(
        "markers", "dask: converts on a dask.distributed local cluster of worker processes (slow)"
    )
