"""quillon.read_points and quillon.format_points: lines of text read and written as quillon-convert
reads and writes them. A script that reads lines, converts them and writes them gives the
program's own output, byte for byte."""

import os
import subprocess

import numpy as np
import pytest

import quillon

# Lines of each form, all with a height or all without, the systems they are converted between,
# and the program's options for the same layout.
ROUND_TRIPS = [
    pytest.param("gdc", "utm", ["45 10", "45 30 15 N 10 20 5 E", "-34 -58"], False, {}, [], id="degrees"),
    pytest.param("gdc", "utm", ["45 10 100 P1", "-34 -58 0 x y"], True, {}, [], id="heights-and-what-follows"),
    pytest.param("utm", "gdc", ["32N 578815.303 4983436.769", "33T 500000 4650000", "19F 500000 4500000"], False, {},
                 [], id="utm-with-bands"),
    pytest.param("gdc", "mgrs", ["45 10", "51.5 -0.12", "90 0"], False, {}, [], id="mgrs"),
    pytest.param("mgrs", "gdc", ["32TNQ7881583436", "18SUJ2348006483"], False, {}, [], id="from-mgrs"),
    pytest.param("gdc:datum=NAS-C", "utm", ["39.1178,-106.4454,4401,Elbert"], True, {"csv": ","}, ["--csv"],
                 id="csv-and-a-shift"),
    pytest.param("gdc", "utm", ["45,5;10,25;120,5;P1"], True, {"csv": ";"}, ["--csv=;"], id="semicolons"),
    pytest.param("gdc", "utm", ["42,2 -8,7 3,5 P1"], True, {"decimal_comma": True}, ["--decimal-comma"],
                 id="decimal-commas"),
    pytest.param("gdc", "tm:lat0=40,lon0=9,k0=0.9996,xy=ft", ["45 12 100"], True, {}, [], id="feet"),
]


def program_output(lines, source, destination, arguments):
    program = os.environ.get("QUILLON_CONVERT")
    if not program:
        pytest.skip("QUILLON_CONVERT names no quillon-convert to compare with (CTest sets it)")
    result = subprocess.run([program, "--from", source, "--to", destination, *arguments],
                            input="\n".join(lines) + "\n", capture_output=True, text=True, check=False)
    return result.stdout.splitlines()


@pytest.mark.parametrize("source, destination, lines, heights, layout, arguments", ROUND_TRIPS)
def test_read_convert_write_gives_the_programs_lines(source, destination, lines, heights, layout, arguments):
    *columns, rest = quillon.read_points(lines, source, return_rest=True, **layout)
    # MGRS is text, not numbers: converted as the geodetic positions it is read to and written as.
    numbers_from = "gdc" + source[4:] if source.startswith("mgrs") else source
    numbers_to = "gdc" + destination[4:] if destination.startswith("mgrs") else destination
    results = list(quillon.Converter(numbers_from, numbers_to).convert(*columns))
    if not heights:
        results = results[:-1]
    texts = quillon.format_points(destination, *results, rest=rest, **layout)
    assert texts == program_output(lines, source, destination, arguments)


READ_ROWS = [
    pytest.param(["45 10 100 P1"], "gdc", {}, [(45.0, 10.0, 100.0)], ["P1"], id="degrees"),
    pytest.param(["P7 45 10 17"], "gdc", {"columns": [1, 2]}, [(45.0, 10.0, 0.0)], ["P7 17"],
                 id="columns-without-a-height"),
    pytest.param(["17 120.5 10 45"], "gdc", {"columns": [3, 2, 1]}, [(45.0, 10.0, 120.5)], ["17"],
                 id="columns-with-a-height"),
    pytest.param(["10 45"], "gdc", {"lonlat": True}, [(45.0, 10.0, 0.0)], [""], id="longitude-first"),
    pytest.param([b"45\t10\r\n"], "gdc", {"csv": "\t"}, [(45.0, 10.0, 0.0)], [""], id="tabs-and-a-line-end"),
]


@pytest.mark.parametrize("lines, system, layout, expected, rests", READ_ROWS)
def test_lines_read_into_columns(lines, system, layout, expected, rests):
    lat, lon, h, rest = quillon.read_points(lines, system, return_rest=True, **layout)
    np.testing.assert_allclose(np.stack([lat, lon, h], axis=1), np.array(expected))
    assert rest == rests


def test_what_is_no_point_raises_or_becomes_nan():
    with pytest.raises(ValueError, match=r"line 1 .*'42,2' may be one number with a decimal comma"):
        quillon.read_points(["45 10", "42,2 -8,7"], "gdc")
    with pytest.raises(ValueError, match="outside its zone letter's latitude band T"):
        quillon.read_points(["13T 375000 4330800"], "utm")
    zone, hemisphere, easting, northing, h = quillon.read_points(["32N 1 2", "x"], "utm", errors="nan")
    assert list(zone) == [32, 0] and list(hemisphere) == ["N", ""] and np.isnan(easting[1])
    with pytest.warns(UserWarning, match="zone letter S"):
        zone, hemisphere, *_ = quillon.read_points(["13S 375000 4330800"], "utm")
    assert hemisphere[0] == "S"
    import warnings

    with warnings.catch_warnings():
        warnings.simplefilter("error")  # band S is said: no doubt left
        zone, hemisphere, *_ = quillon.read_points(["13S 375000 4330800"], "utm", bands=True)
    assert hemisphere[0] == "N"
    with pytest.raises(ValueError, match="NUL"):
        quillon.read_points(["45 10\0 7"], "gdc")
    with pytest.raises(TypeError):
        quillon.read_points("45 10", "gdc")
    with pytest.raises(ValueError, match="point 0 has no text"):
        quillon.format_points("gdc", [np.nan], [10.0])
    assert quillon.format_points("gdc", [np.nan], [10.0], errors="nan") == [""]
    with pytest.raises(TypeError, match="got 1 column"):
        quillon.format_points("utm", [32])


def test_written_forms():
    assert quillon.format_points("gdc", [45.5], [-10.25], dms=True) == ["45\u00b030'00.00000\"N 10\u00b015'00.00000\"W"]
    assert quillon.format_points("utm", [32], ["N"], [578815.3029], [4983436.7688], precision=1) == [
        "32N 578815.3 4983436.8"
    ]
    assert quillon.format_points("mgrs", [45.0], [10.0], mgrs_precision=2) == ["32TNQ7883"]
    assert quillon.format_points("gdc", [45.0], [10.0], rest=["P1"], csv=",") == ["45.000000000,10.000000000,P1"]


def test_a_reference_refused_is_said_in_the_programs_words():
    program = os.environ.get("QUILLON_CONVERT")
    if not program:
        pytest.skip("QUILLON_CONVERT names no quillon-convert to compare with (CTest sets it)")
    result = subprocess.run([program, "--from", "mgrs", "--to", "gdc"], input="18SUL2348006483\n",
                            capture_output=True, text=True, check=False)
    said = result.stderr.split(": ", 2)[-1].strip()  # the reason, after the line and its text
    with pytest.raises(ValueError) as refused:
        quillon.mgrs_parse(["18SUL2348006483"])
    assert str(refused.value).endswith(said.split("reference: ", 1)[1])
