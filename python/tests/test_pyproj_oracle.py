"""Agreement with PROJ (Debian's pyproj, an independent implementation) on 100,000 random points
per system, both ways: within 3 mm on the ground."""

import numpy as np
import pytest
from pyproj import Transformer

import quillon

N = 100_000
TOLERANCE = 0.003  # metres
GEODETIC = "+proj=longlat +ellps=WGS84 +no_defs"
A = 6378137.0  # a degree of latitude is at most this many metres per radian, so distances are bounded above


def ground_error(lat_a, lon_a, lat_e, lon_e):
    """Distance on the ground between two positions, metres (on a sphere of the semi-major axis,
    which errs on the safe side)."""
    north = np.radians(lat_a - lat_e) * A
    east = np.radians(lon_a - lon_e) * A * np.cos(np.radians(lat_e))
    return np.hypot(north, east)


# System text, the same system for PROJ, and the region its random points come from:
# latitude and longitude ranges (the projections' accurate ranges, as the converter accepts them).
CASES = [
    pytest.param(
        "tm:lat0=40,lon0=9,k0=0.9996",
        "+proj=tmerc +lat_0=40 +lon_0=9 +k_0=0.9996 +ellps=WGS84 +no_defs",
        (-80, 84),
        (6, 12),
        id="tm",
    ),
    # A false origin as EPSG and PROJ give it, added to the projected value. (The texts took the
    # library record's opposite sign once: fe=400000 put the British National Grid 800 km west.)
    pytest.param(
        "tm:lat0=0,lon0=-75,k0=1,fe=500000,fn=200000",
        "+proj=tmerc +lat_0=0 +lon_0=-75 +k_0=1 +x_0=500000 +y_0=200000 +ellps=WGS84 +no_defs",
        (-60, 60),
        (-78, -72),
        id="tm-false-origin",
    ),
    pytest.param(
        "lcc:sp1=33,sp2=45,lat0=23,lon0=-96",
        "+proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 +ellps=WGS84 +no_defs",
        (5, 75),
        (-140, -50),
        id="lcc",
    ),
    pytest.param(
        "ps:pole=north",
        "+proj=stere +lat_0=90 +lon_0=0 +k_0=1 +ellps=WGS84 +no_defs",
        (84, 90),
        (-180, 180),
        id="ps-north",
    ),
    pytest.param(
        "ps:pole=south",
        "+proj=stere +lat_0=-90 +lon_0=0 +k_0=1 +ellps=WGS84 +no_defs",
        (-90, -80),
        (-180, 180),
        id="ps-south",
    ),
]


def random_points(seed, lat_range, lon_range):
    rng = np.random.default_rng(seed)
    return rng.uniform(*lat_range, N), rng.uniform(*lon_range, N)


@pytest.mark.parametrize("system, proj, lat_range, lon_range", CASES)
def test_projection_agrees_with_proj(system, proj, lat_range, lon_range):
    lat, lon = random_points(11, lat_range, lon_range)
    to_plane = Transformer.from_crs(GEODETIC, proj, always_xy=True)
    expected_e, expected_n = to_plane.transform(lon, lat)

    easting, northing = quillon.Converter("gdc", system).convert(lat, lon)
    assert np.hypot(easting - expected_e, northing - expected_n).max() < TOLERANCE

    back_lat, back_lon = quillon.Converter(system, "gdc").convert(expected_e, expected_n)
    assert ground_error(back_lat, back_lon, lat, lon).max() < TOLERANCE


def test_utm_agrees_with_proj():
    lat, lon = random_points(12, (-80, 84), (-180, 180))
    zone, hemisphere, easting, northing = quillon.Converter("gdc", "utm").convert(lat, lon)
    # The zone of each point is its 6-degree band of longitude (longitude 180 in zone 60).
    np.testing.assert_array_equal(zone, np.minimum(np.floor((lon + 180) / 6) + 1, 60))
    np.testing.assert_array_equal(hemisphere, np.where(lat >= 0, "N", "S"))

    expected_e = np.empty(N)
    expected_n = np.empty(N)
    for z in range(1, 61):
        for south in (False, True):
            chosen = (zone == z) & ((hemisphere == "S") == south)
            proj = f"+proj=utm +zone={z} {'+south ' if south else ''}+ellps=WGS84 +no_defs"
            transformer = Transformer.from_crs(GEODETIC, proj, always_xy=True)
            expected_e[chosen], expected_n[chosen] = transformer.transform(lon[chosen], lat[chosen])
    assert np.hypot(easting - expected_e, northing - expected_n).max() < TOLERANCE

    back_lat, back_lon = quillon.Converter("utm", "gdc").convert(zone, hemisphere, expected_e, expected_n)
    assert ground_error(back_lat, back_lon, lat, lon).max() < TOLERANCE


def test_ups_agrees_with_proj():
    rng = np.random.default_rng(13)
    north = rng.random(N) < 0.5
    lat = np.where(north, rng.uniform(84, 90, N), rng.uniform(-90, -80, N))
    lon = rng.uniform(-180, 180, N)
    hemisphere, easting, northing = quillon.Converter("gdc", "ups").convert(lat, lon)
    np.testing.assert_array_equal(hemisphere, np.where(north, "N", "S"))

    expected_e, expected_n = np.empty(N), np.empty(N)
    for pole, chosen in (("", north), (" +south", ~north)):
        transformer = Transformer.from_crs(GEODETIC, f"+proj=ups{pole} +ellps=WGS84 +no_defs", always_xy=True)
        expected_e[chosen], expected_n[chosen] = transformer.transform(lon[chosen], lat[chosen])
    assert np.hypot(easting - expected_e, northing - expected_n).max() < TOLERANCE

    back_lat, back_lon = quillon.Converter("ups", "gdc").convert(hemisphere, expected_e, expected_n)
    assert ground_error(back_lat, back_lon, lat, lon).max() < TOLERANCE
