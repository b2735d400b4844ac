"""quillon.Converter: worked examples, field order, errors, dtypes, strides and scalars."""

import math
import os
import pickle
import re
import subprocess
import threading

import numpy as np
import pytest

import quillon

# Metres per degree of latitude on a sphere of the Earth's mean radius: plenty for a tolerance.
METRES_PER_DEGREE = 6371000.0 * math.pi / 180.0


def ground_distance(lat_a, lon_a, lat_e, lon_e):
    north = (np.asarray(lat_a) - lat_e) * METRES_PER_DEGREE
    east = (np.asarray(lon_a) - lon_e) * METRES_PER_DEGREE * np.cos(np.radians(lat_e))
    return np.hypot(north, east)


# Worked examples the command line's own tests hold (same systems, same numbers): from, to,
# input columns, expected output columns, tolerance in metres (0: to the printed millimetre).
WORKED_EXAMPLES = [
    pytest.param("gdc", "utm", (45, 10), (32, "N", 578815.3029, 4983436.7688), 0.0005, id="gdc-utm-north"),
    pytest.param("gdc", "utm", (-34, -58), (21, "S", 407650.3967, 6237393.3400), 0.0005, id="gdc-utm-south"),
    pytest.param("gdc", "utm", (0.5, 180), (60, "N"), None, id="longitude-180-is-zone-60"),
    pytest.param("gdc", "utm", (0.5, -180), (1, "N"), None, id="longitude-minus-180-is-zone-1"),
    pytest.param(
        "gdc", "tm:lat0=40,lon0=9,k0=0.9996", (45, 12), (236446.0261, 559572.2862), 0.0005, id="gdc-tm"
    ),
    pytest.param("gdc", "ps:pole=north", (85, 0), (0.0, -558810.25), 0.006, id="gdc-ps-north"),
    pytest.param("gdc", "ps", (85, 45), (395138.52, -395138.52), 0.006, id="gdc-ps-45-east"),
    pytest.param("gdc", "ps:pole=south", (-89.5, -120), (-48365.21, -27923.67), 0.006, id="gdc-ps-south"),
    pytest.param(
        "gdc:units=ft", "utm", (45, 10, 1), (32, "N", 578815.303, 4983436.769, 0.3048), 0.0005, id="feet-height"
    ),
    pytest.param("gdc", "ups", (90, 0), ("N", 2000000.0, 2000000.0), 0.0005, id="ups-north-pole"),
    pytest.param("gdc", "ups", (-90, 0), ("S", 2000000.0, 2000000.0), 0.0005, id="ups-south-pole"),
    # 578815.303 m and 4983436.769 m in feet of 0.3048 m and of 1200/3937 m.
    pytest.param(
        "gdc", "utm:xy=ft", (45, 10, 100), (32, "N", 1899000.338, 16349858.165, 100), 0.0005, id="eastings-in-feet"
    ),
    pytest.param(
        "utm:xy=us-ft", "utm", (32, "N", 1898996.540, 16349825.466), (32, "N", 578815.303, 4983436.769), 0.0005,
        id="eastings-in-us-survey-feet",
    ),
    pytest.param(
        "gdc", "tm:lon0=9,k0=0.9996,xy=us-ft,fe=1000", (45, 10), (259579.873, 16349825.466), 0.0005,
        id="false-easting-in-the-eastings-feet",
    ),
    pytest.param("gdc", "utm:zone=31", (45, 5), (31, "N"), None, id="forced-zone"),
]


@pytest.mark.parametrize("from_spec, to_spec, columns, expected, tolerance", WORKED_EXAMPLES)
def test_worked_examples(from_spec, to_spec, columns, expected, tolerance):
    result = quillon.Converter(from_spec, to_spec).convert(*columns)
    if tolerance is None:  # only the zone and hemisphere
        assert result[: len(expected)] == expected
        return
    assert len(result) == len(expected)
    for got, want in zip(result, expected):
        if isinstance(want, (int, str)):
            assert got == want
        else:
            assert got == pytest.approx(want, abs=tolerance)


def test_utm_to_gdc_worked_example_inverse():
    lat, lon = quillon.Converter("utm", "gdc").convert(32, "N", 578815.3029, 4983436.7688)
    assert ground_distance(lat, lon, 45.0, 10.0) < 0.0012  # 1e-8 degree


@pytest.mark.parametrize(
    "from_spec, to_spec, inputs, outputs",
    [
        ("gdc", "gdc", ("lat", "lon", "h"), ("lat", "lon", "h")),
        ("gdc", "gcc", ("lat", "lon", "h"), ("x", "y", "z")),
        ("gcc", "utm", ("x", "y", "z"), ("zone", "hemisphere", "easting", "northing", "h")),
        ("ups", "utm:zone=32", ("hemisphere", "easting", "northing", "h"),
         ("zone", "hemisphere", "easting", "northing", "h")),
        ("utm", "lcc:sp1=33,sp2=45,lat0=23,lon0=-96", ("zone", "hemisphere", "easting", "northing", "h"),
         ("easting", "northing", "h")),
    ],
)
def test_fields_follow_the_command_line_order(from_spec, to_spec, inputs, outputs):
    converter = quillon.Converter(from_spec, to_spec)
    assert converter.input_fields == inputs
    assert converter.output_fields == outputs


def test_round_trip_through_every_numeric_system():
    rng = np.random.default_rng(7)
    lon = rng.uniform(-99, -93, 1000)
    h = rng.uniform(-100, 3000, 1000)
    systems = ("gcc", "utm", "tm:lon0=-96,k0=0.9996", "lcc:sp1=33,sp2=45,lat0=23,lon0=-96", "ps:pole=north")
    for system in systems:
        # Polar stereographic takes the caps that UTM leaves.
        lat = rng.uniform(84.5, 89.9, 1000) if system.startswith("ps") else rng.uniform(30, 50, 1000)
        there = quillon.Converter("gdc", system).convert(lat, lon, h)
        back_lat, back_lon, back_h = quillon.Converter(system, "gdc").convert(*there)
        assert ground_distance(back_lat, back_lon, lat, lon).max() < 0.002, system
        assert np.abs(back_h - h).max() < 0.002, system


def test_height_comes_out_when_it_goes_in():
    to_tm = quillon.Converter("gdc", "tm:lon0=9")
    assert len(to_tm.convert(45, 10)) == 2
    assert len(to_tm.convert(45, 10, 100)) == 3
    assert len(quillon.Converter("gdc", "gcc").convert(45, 10)) == 3  # geocentric always has z


def test_utm_columns_broadcast_and_read_hemisphere_letters():
    easting = np.array([578815.3029, 578815.3029])
    northing = np.array([4983436.7688, 4983436.7688])
    to_gdc = quillon.Converter("utm", "gdc")
    lat_a, lon_a = to_gdc.convert(32, "N", easting, northing)
    lat_b, lon_b = to_gdc.convert(np.array([32, 32]), np.array([b"n", b"N"]), easting, northing)
    np.testing.assert_array_equal(lat_a, lat_b)
    np.testing.assert_array_equal(lon_a, lon_b)
    for zones, letters in [
        (np.array([32, 32], np.uint8), np.array(["n", "N"])),  # read where they lie
        (np.array([32.0, 32.0]), np.array([" n", "N "])),
    ]:
        np.testing.assert_array_equal(to_gdc.convert(zones, letters, easting, northing)[0], lat_a)
    # Letters and uint8 zones read where they lie refuse what is no hemisphere or zone.
    *_, status = to_gdc.convert(
        np.array([32, 0, 61, 32, 32, 32], np.uint8),
        np.array(["N", "N", "N", "s", "\u014e", "x"]),  # U+014E is no N in either case
        578815.3029,
        4983436.7688,
        errors="nan",
        return_status=True,
    )
    np.testing.assert_array_equal(status != quillon.SUCCESS, [False, True, True, False, True, True])
    assert lat_a.shape == (2,)


def test_a_bad_system_text_raises_value_error_with_the_reason():
    with pytest.raises(ValueError, match="unknown coordinate system 'xyz'"):
        quillon.Converter("gdc", "xyz")
    with pytest.raises(ValueError, match="bad value 'yd' for key 'units'"):
        quillon.Converter("utm:units=yd", "gdc")
    with pytest.raises(ValueError, match="SE_COORD_INVALID_DEST_COORD_SYSTEM_PARAMETERS"):
        quillon.Converter("gdc", "lcc:sp1=33,sp2=-45")  # standard parallels on both sides of the equator
    with pytest.raises(ValueError, match="mgrs_format"):
        quillon.Converter("mgrs", "gdc")
    # Once read only up to the NUL, as utm, with the message cut there too.
    with pytest.raises(ValueError, match=r"^from_spec 'utm\\0garbage' holds a NUL character$"):
        quillon.Converter("utm\0garbage", "gdc")


def test_wrong_number_of_columns_is_a_type_error():
    with pytest.raises(TypeError, match="lat, lon"):
        quillon.Converter("gdc", "utm").convert(45)
    with pytest.raises(TypeError, match="x, y, z"):
        quillon.Converter("gcc", "gdc").convert(1, 2)


@pytest.mark.parametrize(
    "from_spec, to_spec, columns, bad, reason",
    [
        ("gdc", "utm", ([45, 95, 45], [10, 10, 10]), 1, "latitude"),
        ("gdc", "utm", ([45, 45, 45], [10, 10, np.nan]), 2, ""),
        ("utm", "gdc", ([32, 0, 32], "N", 578815.0, 4983436.0), 1, "validation"),  # zone 0
        ("utm", "gdc", ([32, 32, 300], "N", 578815.0, 4983436.0), 2, "validation"),  # not zone 44
        ("utm", "gdc", (32, ["N", "N", "X"], 578815.0, 4983436.0), 2, "validation"),  # no hemisphere
        # 40 degrees from the meridian: the series do not come back to the point.
        ("tm:lon0=9", "gdc", ([0, 0, 4_000_000], [5_000_000, 4_000_000, 4_000_000]), 2, "accurate"),
        ("gdc", "ps:pole=north", ([85, -85, 85], [0, 0, 0]), 1, "southern hemisphere"),
        ("gdc", "ps:pole=north", ([85, 85, 80], [0, 0, 0]), 2, "does not cover"),
        ("gdc", "utm:zone=31", ([45, 45, 45], [5, 10, 5]), 1, "3.5 degrees"),
        ("ups", "gdc", (["N", "N", "N"], [2000000, 5000000, 2000000], 2000000), 1, "north polar cap"),
        # A UPS hemisphere other than N or S names no pole: it was taken as the north pole.
        ("ups", "gdc", (["S", "SOUTH", "S"], 2e6, 2.5e6), 1, "names no pole"),
        ("ups", "gdc", (["N", "N", "X"], 2e6, 2.5e6), 2, "names no pole"),
        ("ups", "gdc", (["", "N", "N"], 2e6, 2.5e6), 0, "names no pole"),
        ("ups", "gcc", (["S", "?", "S"], 2e6, 2.5e6), 1, "names no pole"),
        # Latitudes beyond 90 are refused as quillon-convert refuses them; the library alone took
        # up to 90.0005 as the pole.
        ("gdc", "gcc", ([45, 90.0004, 45], 10), 1, "latitude 90.0004 is beyond 90 degrees"),
        ("gdc", "utm", ([45, 45, -90.0001], 10), 2, "latitude -90.0001 is beyond 90 degrees"),
        ("gdc", "gdc", ([45, 90.0005, 45], 10), 1, "beyond 90 degrees"),
    ],
)
def test_a_point_that_does_not_convert(from_spec, to_spec, columns, bad, reason):
    converter = quillon.Converter(from_spec, to_spec)
    with pytest.raises(ValueError, match=f"point {bad} did not convert: .*{reason}"):
        converter.convert(*columns)
    *results, status = converter.convert(*columns, errors="nan", return_status=True)
    assert status.dtype == np.int32
    assert [s != quillon.SUCCESS for s in status] == [i == bad for i in range(3)]
    assert quillon.status_name(status[bad]).startswith("SE_COORD_")
    for values in results:
        if values.dtype == np.float64:
            assert np.isnan(values[bad]) and not np.isnan(np.delete(values, bad)).any()


# Longitudes from 180 to 360 count east from 0, as quillon-convert reads them: the library alone
# refused them.
@pytest.mark.parametrize(
    "to_spec, lon, same_as",
    [("gcc", 350, -10), ("utm", 360, 0), ("gdc", 180.5, -179.5), ("ps", 270, -90), ("utm:zone=1", 181, -179)],
)
def test_longitudes_to_360_count_east(to_spec, lon, same_as):
    converter = quillon.Converter("gdc", to_spec)
    lat = 85.0 if to_spec == "ps" else 45.0
    got = converter.convert(np.array([lat, lat]), np.array([lon, same_as]), return_status=True)
    assert (got[-1] == quillon.SUCCESS).all()
    for values in got[:-1]:
        assert values[0] == values[1]


def quillon_convert(args, text):
    """quillon-convert's output lines for the input text (the program CTest points to)."""
    program = os.environ.get("QUILLON_CONVERT")
    if not program:
        pytest.skip("QUILLON_CONVERT names no quillon-convert to compare with (CTest sets it)")
    run = subprocess.run([program, *args], input=text, capture_output=True, text=True, check=False)
    return run.stdout.splitlines()


# The module and the program read the same geodetic values: the same lines convert and the same
# are refused, to the same numbers.
@pytest.mark.parametrize(
    "lat, lon",
    [(45, 10), (45, 350), (45, 360), (45, 180.0000001), (89.9999, 181), (90, 0), (90.0001, 10),
     (90.0005, 10), (-90.0000001, 0), (91, 10), (45, 360.5), (45, -180), (45, -180.5), (-90, 359.9)],
)
def test_the_module_reads_geodetic_values_as_the_program_does(lat, lon):
    lines = quillon_convert(["--from", "gdc", "--to", "gcc", "--on-error", "mark"], f"{lat!r} {lon!r}\n")
    x, y, z, status = quillon.Converter("gdc", "gcc").convert(lat, lon, errors="nan", return_status=True)
    if lines == ["ERROR"]:
        assert status != quillon.SUCCESS and np.isnan(x)
    else:
        assert status == quillon.SUCCESS
        assert [float(v) for v in lines[0].split()] == pytest.approx([x, y, z], abs=0.0006)


def test_first_failing_point_of_a_2d_block_is_named_by_its_index():
    lat = np.full((3, 4), 45.0)
    lat[2, 1] = 91
    lat[1, 3] = 92
    with pytest.raises(ValueError, match=r"point \(1, 3\)"):
        quillon.Converter("gdc", "utm").convert(lat, 10.0)


def test_errors_takes_raise_or_nan():
    with pytest.raises(ValueError, match="errors"):
        quillon.Converter("gdc", "utm").convert(45, 10, errors="ignore")


REFERENCE_LAT = np.linspace(-79, 83, 500)
REFERENCE_LON = np.linspace(-179, 179, 500)


def reference():
    return quillon.Converter("gdc", "utm").convert(REFERENCE_LAT, REFERENCE_LON)


@pytest.mark.parametrize("dtype", [np.float64, np.float32, np.int32, np.int64, ">f8"])
def test_dtypes(dtype):
    lat = REFERENCE_LAT.astype(dtype)
    lon = REFERENCE_LON.astype(dtype)
    expected = quillon.Converter("gdc", "utm").convert(lat.astype(np.float64), lon.astype(np.float64))
    result = quillon.Converter("gdc", "utm").convert(lat, lon)
    for got, want in zip(result, expected):
        np.testing.assert_array_equal(got, want)
    assert result[2].dtype == np.float64


def test_non_numbers_are_refused():
    with pytest.raises(TypeError):
        quillon.Converter("gdc", "utm").convert(np.array(["45"]), np.array([10.0]))


def strided_layouts():
    """The reference points, laid out in memory in ways numpy gives without a copy."""
    n = len(REFERENCE_LAT)
    big = np.zeros((n * 3,))
    big[::3], big[1::3] = REFERENCE_LAT, REFERENCE_LON
    yield "every third value", big[::3], big[1::3]
    table = np.column_stack([REFERENCE_LAT, REFERENCE_LON])
    yield "columns of a C-ordered table", table[:, 0], table[:, 1]
    fortran = np.asfortranarray(table)
    yield "columns of a Fortran-ordered table", fortran[:, 0], fortran[:, 1]
    yield "reversed", REFERENCE_LAT[::-1].copy()[::-1], REFERENCE_LON[::-1].copy()[::-1]
    packed = np.zeros(n, dtype=[("flag", "u1"), ("lat", "f8"), ("lon", "f8")])  # unaligned fields
    packed["lat"], packed["lon"] = REFERENCE_LAT, REFERENCE_LON
    yield "fields of a packed record array", packed["lat"], packed["lon"]


@pytest.mark.parametrize("name, lat, lon", list(strided_layouts()), ids=lambda v: v if isinstance(v, str) else "")
def test_strided_columns(name, lat, lon):
    for got, want in zip(quillon.Converter("gdc", "utm").convert(lat, lon), reference()):
        np.testing.assert_array_equal(got, want, err_msg=name)


def test_two_dimensional_blocks_keep_their_shape():
    expected = reference()
    lat = REFERENCE_LAT.reshape(20, 25)
    lon = np.asfortranarray(REFERENCE_LON.reshape(20, 25))  # another layout than lat
    for got, want in zip(quillon.Converter("gdc", "utm").convert(lat, lon), expected):
        assert got.shape == (20, 25)
        np.testing.assert_array_equal(got.ravel(), want)
    transposed = quillon.Converter("gdc", "utm").convert(lat.T, lon.T)
    np.testing.assert_array_equal(transposed[2], expected[2].reshape(20, 25).T)


def test_float64_columns_are_read_in_place():
    """A column that needs no conversion is not copied: a strided float64 view converts as is,
    shown by numpy's own bookkeeping of what the arrays share."""
    import quillon as q

    table = np.column_stack([REFERENCE_LAT, REFERENCE_LON])
    seen = []
    impl = q.Converter("gdc", "utm")
    original = impl._impl

    class Recording:
        def __getattr__(self, name):
            return getattr(original, name)

        def convert_into(self, values, *rest):
            seen.extend(values[:2])
            return original.convert_into(values, *rest)

    impl._impl = Recording()
    impl.convert(table[:, 0], table[:, 1])
    assert all(np.shares_memory(v, table) for v in seen)


def test_scalars_in_scalars_out():
    zone, hemisphere, easting, northing = quillon.Converter("gdc", "utm").convert(45, 10)
    assert isinstance(easting, float) and isinstance(hemisphere, str) and int(zone) == 32
    lat, lon = quillon.Converter("utm", "gdc").convert(np.int64(32), "N", 578815.3029, np.float32(4983436.75))
    assert np.ndim(lat) == 0 and isinstance(lat, float)


# A point given as plain numbers takes a path of its own (no arrays): each case must give what the
# same point as 0-d arrays gives, value for value to the bit, type for type, and refuse alike. The
# last field says whether the point takes that path; the others go through the arrays.
PLAIN_POINTS = [
    ("gdc", "utm", (45.0, 10.0), True),
    ("gdc", "utm", (45, 10, 100), True),  # ints, read as numpy reads them
    ("gdc", "utm", (np.float64(-34.5), -58.25), True),
    ("gdc", "utm", (95.0, 10.0), True),  # refused: latitude
    ("gdc", "utm", (45.0, float("nan")), True),
    ("gdc", "utm", (45, 350), True),  # east of 180
    ("gdc", "utm:zone=31", (45.0, 10.0), True),  # refused: too far from the forced zone
    ("utm", "gdc", (32, "N", 578815.3029, 4983436.7688), True),
    ("utm", "gdc", (21, "s", 407650.3967, 6237393.34, 12.5), True),
    ("utm", "gdc", (61, "N", 578815.0, 4983436.0), False),  # no such zone: the array path refuses it
    ("utm", "gdc", (32, "X", 578815.0, 4983436.0), False),
    ("utm", "gdc", (32, "north", 578815.0, 4983436.0), False),
    ("utm:xy=us-ft", "utm", (32, "N", 1898996.540, 16349825.466), True),
    ("gdc:units=ft", "utm:xy=ft", (45.0, 10.0, 1.0), True),
    ("gdc", "ups", (89.5, 30.0), True),
    ("ups", "gdc", ("S", 2000000.0, 2100000.0, 5.0), True),
    ("ups", "gdc", ("?", 2000000.0, 2100000.0), False),
    ("gcc", "gdc", (4198944.6, 740428.7, 4487095.5), True),
    ("gdc", "gcc", (45.0, 10.0), True),
    ("gdc", "lcc:sp1=33,sp2=45,lat0=23,lon0=-96", (40.0, -100.0), True),
    ("gdc", "gdc:datum=NAS-C", (40.0, -100.0, 250.0), True),  # a shift, with its accuracy
    ("gdc", "gdc:datum=NAS-C", (-40.0, 100.0), True),  # outside the shift's area
    ("gdc:datum=NAS-C", "utm:datum=EUR-A", (40.0, -100.0), True),
    ("gdc", "gdc:vdatum=MSL", (45.0, 10.0, 100.0), True),  # a height to the geoid
    ("gdc", "utm", (True, 10.0), False),  # a bool: the array path's
]


def _same(a, b):
    return type(a) is type(b) and (a == b or (a != a and b != b))


@pytest.mark.parametrize("from_spec, to_spec, columns, plain_path", PLAIN_POINTS)
def test_a_point_of_plain_numbers_converts_as_the_same_point_in_arrays(from_spec, to_spec, columns, plain_path):
    converter = quillon.Converter(from_spec, to_spec)
    assert (converter._impl.convert_one(columns, False, False, False) is not None) == plain_path
    as_arrays = [np.array(c) for c in columns]
    for options in ({}, {"return_status": True}, {"accuracy": True, "return_status": True}):
        plain = converter.convert(*columns, errors="nan", **options)
        arrays = converter.convert(*as_arrays, errors="nan", **options)
        assert len(plain) == len(arrays)
        for mine, theirs in zip(plain, arrays):
            assert _same(mine, theirs), (options, plain, arrays)
    try:
        converter.convert(*as_arrays)
    except ValueError as error:
        with pytest.raises(ValueError, match=f"^{re.escape(str(error))}$"):
            converter.convert(*columns)
    else:
        converter.convert(*columns)


def test_empty_columns():
    result = quillon.Converter("gdc", "utm").convert(np.array([]), np.array([]), return_status=True)
    assert all(r.shape == (0,) for r in result)


def test_a_converter_pickles_as_its_texts():
    converter = quillon.Converter("gdc", "lcc:sp1=33,sp2=45,lat0=23,lon0=-96")
    copy = pickle.loads(pickle.dumps(converter))
    assert (copy.from_spec, copy.to_spec) == (converter.from_spec, converter.to_spec)
    np.testing.assert_array_equal(copy.convert(40, -90), converter.convert(40, -90))


def test_threads_share_one_converter():
    converter = quillon.Converter("gdc", "utm")
    rng = np.random.default_rng(3)
    lat, lon = rng.uniform(-80, 84, 200_000), rng.uniform(-180, 180, 200_000)
    expected = converter.convert(lat, lon)
    results = [None] * 4

    def work(k):
        results[k] = converter.convert(lat, lon)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for result in results:
        for got, want in zip(result, expected):
            np.testing.assert_array_equal(got, want)


@pytest.mark.parametrize(
    "from_spec, to_spec, columns, fields",
    [
        pytest.param("gdc", "utm", (45.0, 10.0), (np.uint8, "<U1", float, float), id="utm"),
        pytest.param("gdc", "ups", (85.0, 10.0), ("<U1", float, float), id="ups"),
        pytest.param("utm", "gdc", (32, "N", 578815.3029, 4983436.7688), (float, float), id="gdc"),
        pytest.param("gdc", "gcc", (45.0, 10.0, 100.0), (float, float, float), id="gcc"),
        pytest.param("gdc", "tm:lon0=9,xy=us-ft", (45.0, 10.0, 5.0), (float, float, float), id="tm-feet-height"),
    ],
)
def test_out_arrays_receive_the_results(from_spec, to_spec, columns, fields):
    converter = quillon.Converter(from_spec, to_spec)
    inputs = [np.full(4, c) if not isinstance(c, str) else np.full(4, c) for c in columns]
    fresh = converter.convert(*inputs)
    out = tuple(np.zeros(4, dtype) for dtype in fields)
    returned = converter.convert(*inputs, out=out)
    assert all(r is o for r, o in zip(returned, out))
    for a, b in zip(returned, fresh):
        np.testing.assert_array_equal(a, b)
    # Again into the same arrays: the same results, nothing left of the first call.
    converter.convert(*inputs, out=out)
    for a, b in zip(out, fresh):
        np.testing.assert_array_equal(a, b)


def test_out_arrays_are_checked():
    converter = quillon.Converter("gdc", "utm")
    lat, lon = np.full(3, 45.0), np.full(3, 10.0)
    good = (np.empty(3, np.uint8), np.empty(3, "<U1"), np.empty(3), np.empty(3))
    with pytest.raises(TypeError, match="out takes 4 arrays"):
        converter.convert(lat, lon, out=good[:3])
    with pytest.raises(ValueError, match="shape"):
        converter.convert(lat, lon, out=good[:2] + (np.empty(4), np.empty(3)))
    with pytest.raises(ValueError):
        converter.convert(lat, lon, out=good[:2] + (np.empty(3, np.float32), np.empty(3)))
    read_only = np.empty(3)
    read_only.flags.writeable = False
    with pytest.raises(ValueError, match="read-only"):
        converter.convert(lat, lon, out=good[:2] + (read_only, np.empty(3)))


def in_place_layouts():
    """Inputs and out arrays that share memory: (name, from, to, make), where make() gives fresh
    (columns, out) that lie over each other."""
    rng = np.random.default_rng(5)
    n = 1000
    lat, lon = rng.uniform(40, 50, n), rng.uniform(7, 11, n)
    east, north = quillon.Converter("gdc", "utm:zone=32").convert(lat, lon)[2:]
    tm = quillon.Converter("gdc", "tm:lon0=10").convert(lat, lon)
    polar = rng.uniform(84.5, 89.5, n), rng.uniform(-180, 180, n)

    def utm_over_itself():
        e, n_ = east.copy(), north.copy()
        return (32, "N", e, n_), (e, n_)  # lat over the eastings, lon over the northings

    def utm_crossed():
        e, n_ = east.copy(), north.copy()
        return (32, "N", e, n_), (n_, e)

    def tm_over_itself():
        e, n_ = tm[0].copy(), tm[1].copy()
        return (e, n_), (e, n_)

    def ps_over_itself():
        a, b = polar[0].copy(), polar[1].copy()
        return (a, b), (a, b)

    def ps_over_columns_of_a_table():
        table = np.column_stack(polar)
        return (table[:, 0], table[:, 1]), (table[:, 0], table[:, 1])

    def utm_shifted_by_one():
        # Each point's result lands on the next point's input: read before written only by a copy.
        memory = np.concatenate([east, [0.0]]), np.concatenate([north, [0.0]])
        return (32, "N", memory[0][:-1], memory[1][:-1]), (memory[0][1:], memory[1][1:])

    def gdc_reversed():
        a, b = np.concatenate([[lat[0]], lat]), np.concatenate([[lon[0]], lon])
        return (a[1:], b[1:]), (a[::-1][:-1], b[::-1][:-1])

    # Zones and hemisphere letters read where they lie: over themselves, or reversed under out's.
    both = quillon.Converter("gdc", "utm").convert(rng.uniform(-40, 40, n), rng.uniform(7, 11, n))

    def utm_zones_and_letters_over_themselves():
        columns = tuple(c.copy() for c in both)
        return columns, columns

    def utm_letters_reversed():
        z, h, e, n_ = (c.copy() for c in both)
        return (z, h, e, n_), (np.empty(n, np.uint8), h[::-1], np.empty(n), np.empty(n))

    def gdc_over_heights():
        h = rng.uniform(0, 100, n)
        return (lat.copy(), lon.copy(), h), (np.empty(n), np.empty(n), h)

    for name, from_spec, to_spec, make in [
        ("UTM to GDC over its own columns", "utm", "gdc", utm_over_itself),
        ("UTM to GDC, fields crossed", "utm", "gdc", utm_crossed),
        ("TM to GDC over its own columns", "tm:lon0=10", "gdc", tm_over_itself),
        ("GDC to PS over its own columns", "gdc", "ps", ps_over_itself),
        ("GDC to PS over columns of a table", "gdc", "ps", ps_over_columns_of_a_table),
        ("UTM to GDC shifted by one point", "utm", "gdc", utm_shifted_by_one),
        ("GDC to TM over its input reversed", "gdc", "tm:lon0=10", gdc_reversed),
        ("GDC to TM, height over height", "gdc", "tm:lon0=10", gdc_over_heights),
        ("UTM to a zone over its zones and letters", "utm", "utm:zone=32", utm_zones_and_letters_over_themselves),
        ("UTM to a zone, letters reversed", "utm", "utm:zone=32", utm_letters_reversed),
    ]:
        yield pytest.param(name, from_spec, to_spec, make, id=name)


# out= may lie over the inputs (the library's array call converts in place): the results are those
# of fresh arrays. UTM and TM to GDC refused every point, and GDC to PS some, when the checks read
# back the results as the input.
@pytest.mark.parametrize("name, from_spec, to_spec, make", list(in_place_layouts()))
def test_out_may_lie_over_the_inputs(name, from_spec, to_spec, make):
    converter = quillon.Converter(from_spec, to_spec)
    columns, out = make()
    expected = converter.convert(*[np.array(c, copy=True) for c in columns])
    got = converter.convert(*columns, out=out, return_status=True)
    assert (got[-1] == quillon.SUCCESS).all(), name
    for a, b in zip(got[:-1], expected):
        np.testing.assert_array_equal(a, b, err_msg=name)


# What cannot receive the results is refused with a clear error rather than left with a result
# over another (a stride of 0 kept the last point's value for every point).
@pytest.mark.parametrize(
    "name, make_out, message",
    [
        ("stride 0", lambda: (np.lib.stride_tricks.as_strided(np.zeros(1), (3,), (0,), writeable=True),
                              np.empty(3)), "out array 0 gives several points the same memory"),
        ("overlapping strides", lambda: (np.lib.stride_tricks.as_strided(np.zeros(4), (3,), (8,), writeable=True),
                                         np.lib.stride_tricks.as_strided(np.zeros(2), (3,), (4,), writeable=True)),
         "out array 1 gives several points the same memory"),
        ("the same array twice", lambda: (lambda a: (a, a))(np.empty(3)), "out arrays 0 and 1 share memory"),
        ("overlapping slices", lambda: (lambda a: (a[:3], a[1:]))(np.empty(4)), "out arrays 0 and 1 share memory"),
        ("masked", lambda: (np.ma.array(np.empty(3), mask=[0, 1, 0]), np.empty(3)), "out array is a masked array"),
    ],
)
def test_out_arrays_that_cannot_hold_the_results_are_refused(name, make_out, message):
    with pytest.raises(ValueError, match=message):
        quillon.Converter("gdc", "tm:lon0=9").convert([45.0, 46, 47], [10.0, 10, 10], out=make_out())


# A masked column's mask was dropped and its masked points converted as if valid: refused, with
# the way to convert it; a masked array with nothing masked is read as its data.
def test_masked_columns_are_refused_unless_nothing_is_masked():
    converter = quillon.Converter("gdc", "utm")
    masked = np.ma.array([45.0, 95.0], mask=[False, True])
    with pytest.raises(ValueError, match=r"lat is a masked array .*np.ma.filled"):
        converter.convert(masked, [10.0, 10.0])
    with pytest.raises(ValueError, match="masked array"):
        quillon.Converter("utm", "gdc").convert(32, np.ma.array(["N", "N"], mask=[1, 0]), 578815.0, 4983436.0)
    with pytest.raises(ValueError, match="masked array"):
        quillon.mgrs_format(masked, 10.0)
    with pytest.raises(ValueError, match="masked array"):
        quillon.mgrs_parse(np.ma.array(["17TNE8960079600", "x"], mask=[0, 1]))
    nothing_masked = np.ma.array([45.0, 45.0], mask=[False, False])
    plain = converter.convert([45.0, 45.0], [10.0, 10.0])
    np.testing.assert_array_equal(converter.convert(nothing_masked, [10.0, 10.0])[2], plain[2])
    *_, status = converter.convert(np.ma.filled(masked, np.nan), [10.0, 10.0], errors="nan", return_status=True)
    assert list(status != quillon.SUCCESS) == [False, True]


def test_the_module_shows_only_its_own_names():
    # numpy, os and numbers, which the module uses, were attributes of it (quillon.np).
    public = {name for name in vars(quillon) if not name.startswith("_")}
    assert public == set(quillon.__all__), public - set(quillon.__all__)
