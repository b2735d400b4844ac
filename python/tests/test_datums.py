"""Datum shifts and heights through the module, against PROJ's pipeline with the same figures
(pyproj, from Debian): geocentric translation from NAD 27, European 1950 and Tokyo to WGS 84 and
back, the accuracy of every point, and heights above mean sea level."""

import numpy as np
import pytest
from pyproj import Transformer

import quillon

N = 20_000
# The agency's translations (metres) and the ellipsoids of three datums, as the library lists them.
DATUMS = [
    pytest.param("NAS-C", "+ellps=clrk66", (-8, 160, 176), (25, 49, -124, -67), id="NAD 27 CONUS"),
    pytest.param("EUR-A", "+ellps=intl", (-87, -96, -120), (43, 57, -4, 17), id="ED 50 western Europe"),
    pytest.param("TOY-M", "+ellps=bessel", (-148, 507, 685), (21, 45, 123, 145), id="Tokyo mean"),
]



@pytest.mark.parametrize("code, ellipsoid, shift, box", DATUMS)
def test_shifts_agree_with_proj_both_ways(code, ellipsoid, shift, box):
    rng = np.random.default_rng(5)
    lat = rng.uniform(box[0], box[1], N)
    lon = rng.uniform(box[2], box[3], N)
    h = rng.uniform(0, 3000, N)
    forward = Transformer.from_pipeline(
        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad "
        f"+step +proj=cart {ellipsoid} +step +proj=helmert +x={shift[0]} +y={shift[1]} +z={shift[2]} "
        "+step +inv +proj=cart +ellps=WGS84 +step +proj=unitconvert +xy_in=rad +xy_out=deg"
    )
    e_lon, e_lat, e_h = forward.transform(lon, lat, h)
    q_lat, q_lon, q_h = quillon.Converter(f"gdc:datum={code}", "gdc").convert(lat, lon, h)
    assert np.max(np.abs(q_lat - e_lat)) < 1e-9
    assert np.max(np.abs(q_lon - e_lon)) < 1e-9
    assert np.max(np.abs(q_h - e_h)) < 1e-4
    # And back from WGS 84 to where they started.
    b_lat, b_lon, b_h = quillon.Converter("gdc", f"gdc:datum={code}").convert(q_lat, q_lon, q_h)
    assert np.max(np.abs(b_lat - lat)) < 1e-9
    assert np.max(np.abs(b_lon - lon)) < 1e-9
    assert np.max(np.abs(b_h - h)) < 1e-4


def test_every_point_has_its_accuracy_and_area():
    converter = quillon.Converter("gdc:datum=NAS-C", "utm")
    lat = np.array([39.1178, 48.85, 95.0])
    lon = np.array([-106.4454, 2.35, 0.0])
    *_, horizontal, vertical, outside, status = converter.convert(
        lat, lon, accuracy=True, errors="nan", return_status=True
    )
    # NAS-C's accuracies (5, 5, 6 m) in quadrature with WGS 84's none, on local axes.
    assert np.all((horizontal[:2] > 2.146 * 5 - 1e-6) & (horizontal[:2] < 2.146 * 6 + 1e-6))
    assert np.all((vertical[:2] > 1.645 * 5 - 1e-6) & (vertical[:2] < 1.645 * 6 + 1e-6))
    assert list(outside) == [False, True, False]  # Paris is no part of the CONUS shift
    assert np.isnan(horizontal[2]) and np.isnan(vertical[2]) and status[2] != quillon.SUCCESS
    # One datum: no shift, no accuracy to lose.
    *_, h90, v90, out = quillon.Converter("gdc", "utm").convert(45.0, 10.0, accuracy=True)
    assert (h90, v90, out) == (0.0, 0.0, False)


def test_heights_above_sea_level():
    """On WGS 84 a height above the ellipsoid loses the geoid height; across datums a height above
    mean sea level stays what it is."""
    lat, lon = 39.1178, -106.4454
    to_msl = quillon.Converter("gdc", "gdc:vdatum=MSL")
    up = quillon.Converter("gdc:vdatum=MSL", "gdc")
    _, _, msl = to_msl.convert(lat, lon, 4387.19)
    _, _, back = up.convert(lat, lon, msl)
    assert abs(back - 4387.19) < 1e-9
    assert 13.0 < msl - 4387.19 < 15.0  # the EGM96 geoid lies about 14 m below the ellipsoid there
    _, _, kept = quillon.Converter("gdc:datum=NAS-C,vdatum=MSL", "gdc:vdatum=MSL").convert(lat, lon, 4401.0)
    assert kept == 4401.0


def test_a_sphere_has_no_shift():
    with pytest.raises(ValueError, match="sphere"):
        quillon.Converter("gdc:datum=184", "gdc")


# A height above sea level beside a geocentric side is moved by the geoid, both ways: it was taken
# as a height above the ellipsoid (13.8 m off in Colorado). PROJ interpolates the geoid bilinearly,
# the module bicubically: a few millimetres apart in these smooth areas.
def test_heights_above_sea_level_beside_a_geocentric_side_move_by_the_geoid():
    lat = np.array([39.1178, 45.0, -33.9])
    lon = np.array([-106.4454, 10.0, 18.4])
    H = np.array([4401.0, 250.0, 12.0])
    pipeline = Transformer.from_pipeline(
        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad "
        "+step +inv +proj=vgridshift +grids=egm96_15.gtx +multiplier=-1 +step +proj=cart +ellps=WGS84"
    )
    x, y, z = pipeline.transform(lon, lat, H)
    qx, qy, qz = quillon.Converter("gdc:vdatum=MSL", "gcc").convert(lat, lon, H)
    assert np.max(np.abs(np.stack([qx - x, qy - y, qz - z]))) < 0.01
    b_lat, b_lon, b_H = quillon.Converter("gcc", "gdc:vdatum=MSL").convert(qx, qy, qz)
    np.testing.assert_allclose(b_lat, lat, atol=1e-11)
    np.testing.assert_allclose(b_lon, lon, atol=1e-11)
    np.testing.assert_allclose(b_H, H, atol=1e-6)
    # A UTM point above sea level from the geocentric one writes the height above sea level.
    *_, u_H = quillon.Converter("gcc", "utm:vdatum=MSL").convert(qx, qy, qz)
    np.testing.assert_allclose(u_H, H, atol=1e-6)


# Geocentric points near the centre of the Earth, where a point has several normals to the
# ellipsoid: GeographicLib's CartConvert -r gives these. 1000 0 0 came out at latitude 0.
def test_geocentric_points_near_the_centre_convert_to_their_nearest_point():
    x = np.array([1000.0, 30000.0, 1000.0])
    y = np.array([0.0, 30000.0, 0.0])
    z = np.array([0.0, 0.0, 40000.0])
    lat, lon, h = quillon.Converter("gcc", "gdc").convert(x, y, z)
    np.testing.assert_allclose(lat, [88.66248051487, 6.48349905370, 89.30837442337], atol=1e-10)
    np.testing.assert_allclose(lon, [0.0, 45.0, 0.0], atol=1e-10)
    np.testing.assert_allclose(h, [-6356740.643257, -6335709.725659, -6316746.278715], atol=1e-6)
