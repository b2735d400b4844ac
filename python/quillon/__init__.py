"""Coordinate conversion over numpy arrays, with the systems and text of quillon-convert.

A system is named by the same text that ``quillon-convert --from/--to`` takes::

    import quillon
    to_utm = quillon.Converter("gdc", "utm")
    zone, hemisphere, easting, northing = to_utm.convert(lat, lon)

Columns come and go in the command line's field order for each system:

=========  ==============================================  ==========================
system     columns                                         dtypes of the results
=========  ==============================================  ==========================
gdc        lat, lon[, h]  (degrees; h in the units)        float64
gcc        x, y, z                                         float64
utm        zone, hemisphere, easting, northing[, h]        uint8, '<U1', float64 ...
ups        hemisphere, easting, northing[, h]              '<U1', float64 ...
tm/lcc/ps  easting, northing[, h]                          float64
=========  ==============================================  ==========================

A UTM zone is an integer 1..60 and a hemisphere the letter ``"N"`` or ``"S"`` (either case,
str or bytes; for UPS, the pole); results carry zones as uint8 and hemispheres as one-letter strings. A height
column comes out when one goes in (and always for gcc). Columns broadcast against each other
as numpy arrays do, so a single zone or height may stand for every point.

Grid reference text (``mgrs``) is not numbers: a Converter does not take it. :func:`mgrs_format`
writes the standard MGRS reference of geodetic positions and :func:`mgrs_parse` reads references
back to geodetic positions; convert those to or from any other system.
"""


# The module's names are its API (__all__): what it uses itself is kept out of them.
import numbers as _numbers
import os as _os

import numpy as _np

from . import _quillon
from ._quillon import (
    _NORTH,
    _NOT_A_HEMISPHERE,
    _SOUTH,
    FAILURE,
    INVALID_DEST_COORD,
    INVALID_ORIGINAL_COORD,
    SUCCESS,
    _Converter,
    status_name,
)

__all__ = [
    "Converter",
    "status_name",
    "mgrs_format",
    "mgrs_parse",
    "read_points",
    "format_points",
    "SUCCESS",
    "INVALID_ORIGINAL_COORD",
    "INVALID_DEST_COORD",
    "FAILURE",
]

# SUCCESS, INVALID_ORIGINAL_COORD, INVALID_DEST_COORD and FAILURE, the library's status codes that
# a point can have, and the hemisphere codes come from the compiled module, which has them from the
# library's header.

# The names of each system's columns, in the command line's order (the last an optional height but
# for gcc), are the library's (SE_DescribeSystemField), which the compiled module hands out.


def _threads(threads):
    """The number of threads a call may convert on: by default one per processor this process may
    run on (a worker pinned to some processors gets as many threads as it has processors)."""
    if threads is None:
        try:
            return len(_os.sched_getaffinity(0))
        except (AttributeError, OSError):  # no affinity on this system
            return _os.cpu_count() or 1
    if isinstance(threads, bool) or not isinstance(threads, _numbers.Integral) or threads < 1:
        raise ValueError(f"threads must be a whole number, 1 or more, or None (one per processor), not {threads!r}")
    # A cap, not a demand: a call takes no more threads than it has blocks for, far fewer than this.
    return min(int(threads), 1 << 16)


def _refuse_masked(value, name):
    """A masked array's mask is lost on the way to numbers, and its masked points would convert as
    if they were valid: such a column is refused. One with nothing masked is read as its data."""
    if _np.ma.isMaskedArray(value) and _np.ma.is_masked(value):
        raise ValueError(
            f"{name} is a masked array with masked points, whose mask would be lost: fill them with "
            "values that do not convert (_np.ma.filled(column, _np.nan)) and convert with errors='nan'"
        )


def _float_column(value, name):
    """A float64 view of a column: the array itself when it is already aligned float64 (any
    strides), else one converted copy."""
    array = _np.asarray(value)
    if array.dtype.kind not in "fiub":
        raise TypeError(f"{name} must be numbers, not {array.dtype}")
    if array.dtype == _np.float64 and array.dtype.isnative and array.flags.aligned:
        return array
    return array.astype(_np.float64)


def _zone_column(value):
    array = _np.asarray(value)
    if array.dtype.kind not in "iuf":
        raise TypeError(f"zone must be integers 1..60, not {array.dtype}")
    # Zones as the converter gives them (uint8, all 1..60) are read where they are.
    if array.dtype == _np.uint8 and (array.size == 0 or (array.min() >= 1 and array.max() <= 60)):
        return array
    # A zone outside 1..60 (or not whole) becomes 0, which the conversion refuses for that point
    # alone, instead of wrapping around into some other zone as uint8.
    good = (array >= 1) & (array <= 60)
    if array.dtype.kind == "f":
        good &= array == _np.floor(array)
    return _np.where(good, array, 0).astype(_np.uint8)


# The library's hemisphere code of each ASCII letter: N and S either case; anything else refused.
_HEMISPHERE_OF_LETTER = _np.full(128, _NOT_A_HEMISPHERE, _np.int32)
_HEMISPHERE_OF_LETTER[[ord("N"), ord("n")]] = _NORTH
_HEMISPHERE_OF_LETTER[[ord("S"), ord("s")]] = _SOUTH


def _hemisphere_column(value):
    """The library's codes of the hemispheres given, or one letter each as the converter gives them
    (<U1), which the compiled module reads a block at a time."""
    array = _np.asarray(value)
    if array.dtype.str == "<U1":
        return array
    if array.dtype.str == "|S1":  # one byte each: looked up by its code
        codes = array.view(_np.uint8)
        known = _np.where(codes < 128, _HEMISPHERE_OF_LETTER[_np.minimum(codes, 127)], _NOT_A_HEMISPHERE)
        return known.astype(_np.int32, copy=False)
    if array.dtype.kind == "S":
        array = _np.char.decode(array, "ascii", "replace")
    if array.dtype.kind != "U":
        raise TypeError(f"hemisphere must be the letters 'N' or 'S', not {array.dtype}")
    upper = _np.char.upper(_np.char.strip(array))
    return _np.where(upper == "N", _NORTH, _np.where(upper == "S", _SOUTH, _NOT_A_HEMISPHERE)).astype(_np.int32)


class Converter:
    """Converts points from one coordinate system into another.

    ``from_spec`` and ``to_spec`` are quillon-convert's system texts: ``"gdc"``,
    ``"utm:datum=NAS-C,units=ft"``, ``"lcc:sp1=33,sp2=45,lat0=23,lon0=-96"``, ... A text that
    does not name a system, a pair of systems that does not convert (a sphere with anything but
    itself, a height to move with no geoid grid), or parameters the library refuses raise
    ValueError with the reason; two datums convert through their published shifts.

    A converter holds only read-only constants: one may be shared by any number of threads
    (each call releases the GIL while it converts) and it pickles as its two texts, so it can be
    sent to Dask or multiprocessing workers. A large call converts on several threads of its own
    (see ``threads`` in :meth:`convert`).
    """

    def __init__(self, from_spec: str, to_spec: str) -> None:
        self._impl = _Converter(from_spec, to_spec)
        self._from_spec = from_spec
        self._to_spec = to_spec

    @property
    def from_spec(self) -> str:
        """The source system's text."""
        return self._from_spec

    @property
    def to_spec(self) -> str:
        """The destination system's text."""
        return self._to_spec

    @property
    def input_fields(self) -> tuple:
        """Names of the columns :meth:`convert` takes, the last (a height) optional except for gcc."""
        return self._impl.from_fields

    @property
    def output_fields(self) -> tuple:
        """Names of the columns :meth:`convert` returns, height last when it returns one."""
        return self._impl.to_fields

    def __repr__(self) -> str:
        return f"Converter({self._from_spec!r}, {self._to_spec!r})"

    def __reduce__(self):
        return (Converter, (self._from_spec, self._to_spec))

    def convert(
        self,
        *columns,
        errors: str = "raise",
        return_status: bool = False,
        out=None,
        accuracy: bool = False,
        threads=None,
    ):
        """Converts points given as columns in the source system's field order.

        Each column is a number or anything numpy takes as an array; all broadcast to one shape.
        float64 columns are read where they are, whatever their strides (slices, Fortran order,
        columns of a 2-D array); other numeric dtypes are converted once.

        Returns a tuple of arrays in the destination's field order (numbers, not 0-d arrays, when
        every column was a scalar). With ``return_status=True`` the tuple ends with an int32 array
        of the library's status of every point (``quillon.SUCCESS`` = 0, else the reason's status;
        :func:`status_name` names it).

        With ``accuracy=True`` the tuple goes on (before the statuses) with three arrays of every
        point: the 90% horizontal circular error and the 90% vertical linear error of the datum
        shift in metres (0 where both systems are on one datum; NaN where no figure is published,
        as for WGS 72's shift and for the vertical error of a height moved to or from the geoid,
        and where a point did not convert),
        and a bool array, True where a point lies outside the area of use of either datum's shift
        (converted all the same, but less accurate than the published figures say).

        ``errors="raise"`` raises ValueError naming the first point (in C order) that did not
        convert and why; ``errors="nan"`` leaves NaN in such a point's values (zone 0 and
        hemisphere "" for UTM) and converts the others.

        ``out``, a sequence of arrays in the destination's field order (float64 values, uint8
        zones, '<U1' hemispheres, each of the columns' shape), receives the results instead of new
        arrays and is what the call returns: converting batch after batch into the same arrays
        spares the memory the system would otherwise hand out, and clear, for every call. The
        out arrays may be the input columns themselves (converted in place); an input that an
        out array overlaps otherwise is copied first. Out arrays that share memory with each
        other, that give several points one place (a stride of 0), or that are masked arrays
        raise ValueError.

        ``threads``, the most threads the conversion runs on: by default (None) one per processor;
        1 converts on the calling thread alone. A large call is cut into blocks of points that the
        threads take in turn (a small one stays on one thread); the results are the same whatever
        the number. New result arrays are first written by the threads that fill them. Where each
        call already has a processor of its own (a Dask worker running one task per core, a pool
        of one process per core), pass ``threads=1``.

        Latitudes beyond 90 are refused and longitudes from 180 to 360 count east from 0 (350 is
        -10), as quillon-convert reads them. A masked array with masked points raises ValueError
        (its mask would be lost): fill them with NaN and use ``errors="nan"``.
        """
        if out is None and errors in ("raise", "nan") and (threads is None or type(threads) is int and threads >= 1):
            # One point of plain numbers converts at once, as it would through the arrays below.
            one = self._impl.convert_one(columns, errors == "raise", return_status, accuracy)
            if one is not None:
                return one
        if errors not in ("raise", "nan"):
            raise ValueError(f"errors must be 'raise' or 'nan', not {errors!r}")
        threads = _threads(threads)
        source, destination = self._impl.from_layout, self._impl.to_layout
        names = self._impl.from_fields
        fixed = source == "gcc"
        if len(columns) not in ((len(names),) if fixed else (len(names) - 1, len(names))):
            wanted = ", ".join(names) if fixed else ", ".join(names[:-1]) + f"[, {names[-1]}]"
            raise TypeError(f"{source} points are {wanted}: got {len(columns)} column(s)")
        for column, name in zip(columns, names):
            _refuse_masked(column, name)
        scalar = all(
            isinstance(c, (_numbers.Number, str, bytes, _np.generic)) or _np.ndim(c) == 0 for c in columns
        )
        has_height = len(columns) == len(names)

        # The source's columns in the library's record order: values[0..2], zones, hemispheres.
        zones = hemispheres = None
        if source == "utm":
            zones = _zone_column(columns[0])
            hemispheres = _hemisphere_column(columns[1])
            numbers_in = [_float_column(c, n) for c, n in zip(columns[2:], names[2:])]
        elif source == "ups":  # UTM's records, zone 0, the hemisphere naming the pole
            zones = _np.uint8(0)
            hemispheres = _hemisphere_column(columns[0])
            numbers_in = [_float_column(c, n) for c, n in zip(columns[1:], names[1:])]
        else:
            numbers_in = [_float_column(c, n) for c, n in zip(columns, names)]
        if source == "gdc":  # the record keeps longitude first
            numbers_in[0], numbers_in[1] = numbers_in[1], numbers_in[0]
        elif self._impl.from_xy_unit != 1.0:  # eastings and northings written in feet: to metres
            numbers_in[0] = numbers_in[0] * self._impl.from_xy_unit
            numbers_in[1] = numbers_in[1] * self._impl.from_xy_unit
        broadcast = [a for a in (*numbers_in, zones, hemispheres) if a is not None]
        try:
            broadcast = _np.broadcast_arrays(*broadcast)
        except ValueError as error:
            raise ValueError(f"the columns do not broadcast to one shape: {error}") from None
        shape = broadcast[0].shape
        values = broadcast[: len(numbers_in)] + [None] * (3 - len(numbers_in))
        if zones is not None:
            zones, hemispheres = broadcast[len(numbers_in) :]

        out_height = has_height or destination == "gcc"
        utm_records = destination in ("utm", "ups")
        if out is None:
            out_values = [_np.empty(shape) for _ in range(3 if out_height else 2)]
            out_zones = _np.empty(shape, _np.uint8) if utm_records else None
            out_hemispheres = _np.empty(shape, "<U1") if utm_records else None
        else:
            out_values, out_zones, out_hemispheres = _out_columns(out, destination, out_height, shape)
            values = _apart_from_out(values, out)
            if zones is not None:  # read where they are: the caller's own arrays, perhaps out's too
                zones, hemispheres = _apart_from_out([zones, hemispheres], out)
        if destination == "gdc":  # the record keeps longitude first
            out_values[0], out_values[1] = out_values[1], out_values[0]
        out_values = out_values + [None] * (3 - len(out_values))
        statuses = _np.empty(shape, _np.int32) if return_status else None
        quality = [_np.empty(shape), _np.empty(shape), _np.empty(shape, bool)] if accuracy else [None] * 3
        first, reason = self._impl.convert_into(
            values, zones, hemispheres, out_values, out_zones, out_hemispheres, shape, statuses, *quality, threads
        )
        if first >= 0 and errors == "raise":
            where = _np.unravel_index(first, shape) if len(shape) > 1 else first
            raise ValueError(f"point {where if shape else 0} did not convert: {reason}")

        results = [v for v in out_values if v is not None]
        if destination == "gdc":
            results[0], results[1] = results[1], results[0]
        elif self._impl.to_xy_unit != 1.0:  # metres to the written unit
            results[0] /= self._impl.to_xy_unit
            results[1] /= self._impl.to_xy_unit
        if destination == "utm":
            results = [out_zones, out_hemispheres] + results
        elif destination == "ups":
            results = [out_hemispheres] + results
        if accuracy:
            results.extend(quality)
        if return_status:
            results.append(statuses)
        if scalar:
            return tuple(r[()] if r.ndim == 0 else r for r in (_np.asarray(r) for r in results))
        return tuple(results)


def _out_columns(out, destination, out_height, shape):
    """The caller's output arrays as the library's fields: values, zones and hemispheres."""
    out = tuple(out)
    lead = {"utm": 2, "ups": 1}.get(destination, 0)
    wanted = lead + (3 if out_height else 2)
    if len(out) != wanted:
        raise TypeError(f"out takes {wanted} arrays for these {destination} points, got {len(out)}")
    for k, array in enumerate(out):
        if not isinstance(array, _np.ndarray) or array.shape != shape:
            raise ValueError(f"every out array must be a numpy array of the columns' shape {shape}")
        if _np.ma.isMaskedArray(array):
            raise ValueError(
                "an out array is a masked array: its mask would hide or show points whatever their results"
            )
        if _overlaps_itself(array):
            raise ValueError(
                f"out array {k} gives several points the same memory (a stride of 0, or strides that "
                "overlap): each point needs a place of its own"
            )
        for j in range(k):
            if _np.shares_memory(array, out[j]):
                raise ValueError(f"out arrays {j} and {k} share memory: each field needs a place of its own")
    values = list(out[lead:])
    zones = hemispheres = None
    if destination == "utm":
        zones, hemispheres = out[0], out[1]
    elif destination == "ups":  # UPS has no zone: the library's zone field goes to scratch
        zones, hemispheres = _np.empty(shape, _np.uint8), out[0]
    return values, zones, hemispheres


def _overlaps_itself(array):
    """Whether two points of an array may share memory: true for a stride of 0 (_np.broadcast_to,
    as_strided) and for strides that overlap, false for every layout numpy's slicing, transposing
    and reshaping give. Axes taken shortest stride first, each must step past all the bytes the
    shorter ones span."""
    spanned = array.itemsize
    for stride, length in sorted((abs(s), n) for s, n in zip(array.strides, array.shape) if n > 1):
        if stride < spanned:
            return True
        spanned += stride * (length - 1)
    return False


def _apart_from_out(values, out):
    """The input columns, each copied first where an out array overlaps it other than point for
    point. A column that an out array lies over exactly, every point's result over the same point's
    input, converts in place (the conversion reads each point before it writes it); any other
    overlap would let one point's result overwrite another point's input before it is read."""
    def same_points(a, b):
        return (
            a.__array_interface__["data"][0] == b.__array_interface__["data"][0]
            and a.strides == b.strides
            and a.itemsize == b.itemsize
        )

    apart = []
    for value in values:
        if value is not None and any(
            _np.shares_memory(value, o) and not same_points(value, o) for o in out
        ):
            value = value.copy()
        apart.append(value)
    return apart


def _holds_nul(text):
    """Which texts, given as str or bytes (alone, in a sequence or in an object array), hold a NUL;
    None when none does. numpy drops the NULs at the end of each text it stores (they are its
    padding), so they are looked for before; a NUL within a stored text is found when it is read."""
    texts = _np.asarray(text, dtype=object)
    nul = [isinstance(t, (str, bytes)) and (b"\0" if isinstance(t, bytes) else "\0") in t for t in texts.flat]
    return _np.array(nul, dtype=bool).reshape(texts.shape) if any(nul) else None


def _datum(datum):
    if isinstance(datum, (int, _np.integer)):
        return _quillon._find_datum(str(int(datum)))
    return _quillon._find_datum(str(datum))


def _check_errors(errors):
    if errors not in ("raise", "nan"):
        raise ValueError(f"errors must be 'raise' or 'nan', not {errors!r}")


def _point_name(first, shape):
    return _np.unravel_index(first, shape) if len(shape) > 1 else (first if shape else 0)


def mgrs_format(lat, lon, precision: int = 5, datum="W84", errors: str = "raise", threads=None):
    """Standard MGRS references of geodetic positions (degrees, latitude first).

    ``precision`` is the digits per axis, 0 (the 100 km square) to 5 (the 1 m square); the digits
    are truncated, so a reference names the square that holds the point. Polar positions (84
    north and beyond, beyond 80 south) get polar (UPS) references; longitudes from 180 to 360
    count east (350 is -10), as quillon-convert reads them. ``datum`` names the ellipsoid as
    quillon-convert's ``datum=`` key does (code such as ``"W84"`` or ``"NAS-C"``, or index).

    Returns a '<U15' array of references of the columns' broadcast shape (a str for scalars).
    ``errors="raise"`` raises ValueError naming the first position with no reference and why;
    ``errors="nan"`` leaves an empty string there. ``threads`` as for :meth:`Converter.convert`.
    """
    _check_errors(errors)
    threads = _threads(threads)
    _refuse_masked(lat, "lat")
    _refuse_masked(lon, "lon")
    scalar = _np.ndim(lat) == 0 and _np.ndim(lon) == 0
    lat, lon = _np.broadcast_arrays(_float_column(lat, "lat"), _float_column(lon, "lon"))
    shape = lat.shape
    texts, _, first, reason = _quillon._format_grid_references(
        lat.ravel(), lon.ravel(), _datum(datum), precision, threads
    )
    if first >= 0 and errors == "raise":
        raise ValueError(f"point {_point_name(first, shape)} has no grid reference: {reason}")
    texts = texts.reshape(shape)
    return str(texts[()]) if scalar else texts


def mgrs_parse(text, datum="W84", errors: str = "raise", return_precision: bool = False, threads=None):
    """Geodetic positions of standard MGRS references: the centre of the square each names.

    ``text`` is a str or bytes, or an array of them (any byte order); letters may be either case
    and blanks may separate the parts; a text holding a NUL is not a reference. ``datum`` as for
    :func:`mgrs_format`.

    Returns ``(lat, lon)`` in degrees (numbers for a single text), with the digits per axis of
    each reference last when ``return_precision`` is true. ``errors="raise"`` raises ValueError
    naming the first text that is not a reference and why; ``errors="nan"`` leaves NaN there
    (and precision -1). ``threads`` as for :meth:`Converter.convert`.
    """
    _check_errors(errors)
    threads = _threads(threads)
    _refuse_masked(text, "text")
    holds_nul = None if isinstance(text, _np.ndarray) and text.dtype.kind in "US" else _holds_nul(text)
    array = _np.asarray(text)
    if array.dtype.kind == "O":
        array = array.astype(str)
    if array.dtype.kind not in "US":
        raise TypeError(f"grid references must be str or bytes, not {array.dtype}")
    if not array.dtype.isnative:  # the code units of big-endian str, in this machine's order
        array = array.astype(array.dtype.newbyteorder("="))
    shape = array.shape
    lat, lon, precision, _, first, reason = _quillon._parse_grid_references(
        _np.ascontiguousarray(array).reshape(-1), _datum(datum), threads
    )
    if holds_nul is not None:
        nul = holds_nul.reshape(-1)
        lat[nul] = lon[nul] = _np.nan
        precision[nul] = -1
        at = int(_np.argmax(nul))
        if first < 0 or at < first:
            first, reason = at, "the text holds a NUL character"
    if first >= 0 and errors == "raise":
        shown = array.reshape(-1)[first]
        raise ValueError(f"point {_point_name(first, shape)} {shown!r} is not a grid reference: {reason}")
    results = [lat.reshape(shape), lon.reshape(shape)]
    if return_precision:
        results.append(precision.reshape(shape))
    return tuple(r[()] for r in results) if not shape else tuple(results)


def _text_layout(csv, lonlat, decimal_comma):
    """The library's layout of lines: CSV's separator (',', ';' or a tab; None for fields apart
    by blanks and commas), longitude first, decimal commas."""
    if csv not in (None, ",", ";", "\t", "tab"):
        raise ValueError(f"csv must be None, ',', ';' or '\\t', not {csv!r}")
    separator = "\t" if csv == "tab" else (csv or "")
    return {"separator": separator, "lonlat": bool(lonlat), "decimal_comma": bool(decimal_comma)}


def read_points(lines, system, *, csv=None, lonlat=False, decimal_comma=False, bands=False, columns=None,
                errors: str = "raise", return_rest: bool = False):
    """Points of lines of text, read as quillon-convert reads its lines, into the columns that
    :meth:`Converter.convert` takes for ``system`` (a system text, as for :class:`Converter`).

    ``lines`` is a sequence of str or bytes (a line end at the end of one is no part of it). Any
    form the system's lines take is read: degrees in every spelling quillon-convert reads, UTM with
    its zone and hemisphere or latitude band letter, grid references and MGRS, UPS; a height after
    the point; and what follows (point numbers, codes). ``csv`` is the separator of CSV lines
    (``","``, ``";"`` or ``"\\t"``; ``None``: fields apart by blanks and commas), ``decimal_comma``
    says numbers have decimal commas (always so with ``";"``), ``lonlat`` puts longitudes first,
    ``bands`` reads every UTM zone letter as a latitude band (S too). ``columns`` names the columns
    (counted from 0) that hold the point's fields in their order, the height last where the point has
    one; the other columns are what follows it.

    Returns the system's columns in :meth:`Converter.convert`'s order (``gdc`` and ``mgrs``: lat,
    lon, h; ``gcc``: x, y, z; ``utm``: zone, hemisphere, easting, northing, h; ``ups``:
    hemisphere, easting, northing, h; ``tm``, ``lcc``, ``ps``: easting, northing, h), eastings and
    northings in the system's units, a height of 0 where a line gave none; with ``return_rest``, a
    list of what followed each point last. ``errors="raise"`` raises ValueError naming the first
    line that is no point and why; ``errors="nan"`` leaves NaN there (zone 0, hemisphere ""). A
    zone letter S that, as the latitude band S, would put a point in the north is read as the
    southern hemisphere, and a warning says how many.
    """
    _check_errors(errors)
    if isinstance(lines, (str, bytes)):
        raise TypeError("lines must be a sequence of lines, not one str or bytes")
    options = _text_layout(csv, lonlat, decimal_comma)
    options["bands"] = bool(bands)
    if columns is not None:
        options["columns"] = [int(c) for c in columns]
    lines = list(lines)
    for i, line in enumerate(lines):
        if isinstance(line, str) and "\0" in line or isinstance(line, bytes) and b"\0" in line:
            if errors == "raise":
                raise ValueError(f"line {i} holds a NUL character")
    values, zones, hemispheres, _, maybe_band_s, rests, first, reason = _quillon._read_points(
        str(system), lines, options
    )
    if first >= 0 and errors == "raise":
        raise ValueError(f"line {first} {lines[first]!r} is not a point of {system!r}: {reason}")
    if maybe_band_s.any():
        import warnings

        count = int(maybe_band_s.sum())
        warnings.warn(
            f"{count} point(s) (the first at line {int(_np.argmax(maybe_band_s))}) with the zone letter S read as the "
            "southern hemisphere would, as the latitude band S, lie at 32 to 40 N: if the letters are latitude "
            "bands, read with bands=True",
            stacklevel=2,
        )
    layout, xy_unit, _ = _quillon._system_layout(str(system))
    read = ~_np.isnan(values[:, 0])
    xy = values[:, :2] / xy_unit if layout in ("utm", "ups", "plane") else values[:, :2]
    h = _np.where(read, values[:, 2], _np.nan) if layout != "gcc" else values[:, 2]
    letters = _np.where(hemispheres == _SOUTH, "S", "N").astype("<U1")
    letters[~read] = ""
    if layout == "gdc":
        results = [xy[:, 1].copy(), xy[:, 0].copy(), h]
    elif layout == "gcc":
        results = [values[:, 0].copy(), values[:, 1].copy(), values[:, 2].copy()]
    elif layout == "utm":
        results = [zones, letters, xy[:, 0].copy(), xy[:, 1].copy(), h]
    elif layout == "ups":
        results = [letters, xy[:, 0].copy(), xy[:, 1].copy(), h]
    else:
        results = [xy[:, 0].copy(), xy[:, 1].copy(), h]
    if return_rest:
        results.append(list(rests))
    return tuple(results)


def format_points(system, *columns, csv=None, lonlat=False, decimal_comma=False, precision=None,
                  degree_precision=None, metre_precision=None, dms=False, mgrs_precision: int = 5, rest=None,
                  errors: str = "raise"):
    """Points written as lines of text, as quillon-convert writes them, from the columns that
    :meth:`Converter.convert` gives for ``system``.

    ``columns`` come in the system's order, as :func:`read_points` returns them; the height is
    written where its column is given. ``precision`` sets the decimals of every number (default 9
    for degrees, 3 for metres and feet), ``degree_precision`` and ``metre_precision`` each apart;
    ``dms`` writes degrees, minutes and seconds; ``mgrs_precision`` the digits of an MGRS
    reference. ``csv``, ``lonlat`` and ``decimal_comma`` as for :func:`read_points`; ``rest`` (a
    sequence of str, or None) is written after each point. Returns a list of str.
    ``errors="raise"`` raises ValueError naming the first point with no text and why;
    ``errors="nan"`` leaves an empty string there.
    """
    _check_errors(errors)
    layout, xy_unit, names = _quillon._system_layout(str(system))
    wanted = len(names) if layout == "gcc" else len(names) - 1  # the height is the optional last
    if len(columns) not in ((wanted,) if layout == "gcc" else (wanted, wanted + 1)):
        raise TypeError(f"{system!r} points are {', '.join(names)}: got {len(columns)} column(s)")
    with_height = layout != "gcc" and len(columns) == wanted + 1
    arrays = _np.broadcast_arrays(*[_np.asarray(c) for c in columns])
    n = arrays[0].size if arrays else 0
    flat = [a.reshape(-1) for a in arrays]
    values = _np.zeros((n, 3))
    zones = _np.zeros(n, _np.uint8)
    hemispheres = _np.zeros(n, _np.uint8)
    numbers = flat
    if layout == "utm":
        zones = _zone_column(flat[0]).astype(_np.uint8)
        codes = _hemisphere_column(flat[1])
        if codes.dtype.kind == "U":
            codes = _np.where(codes == "S", _SOUTH, _NORTH)
        hemispheres = _np.asarray(codes).astype(_np.uint8)
        numbers = flat[2:]
    elif layout == "ups":
        codes = _hemisphere_column(flat[0])
        if codes.dtype.kind == "U":
            codes = _np.where(codes == "S", _SOUTH, _NORTH)
        hemispheres = _np.asarray(codes).astype(_np.uint8)
        numbers = flat[1:]
    numbers = [_np.asarray(c, dtype=_np.float64) for c in numbers]
    if layout == "gdc":
        values[:, 0], values[:, 1] = numbers[1], numbers[0]
    else:
        values[:, 0], values[:, 1] = numbers[0], numbers[1]
        if layout in ("utm", "ups", "plane"):
            values[:, :2] *= xy_unit
    if layout == "gcc" or with_height:
        values[:, 2] = numbers[2]
    options = _text_layout(csv, lonlat, decimal_comma)
    degrees = degree_precision if degree_precision is not None else precision
    metres = metre_precision if metre_precision is not None else precision
    if degrees is not None:
        options["angle_decimals"] = int(degrees)
    if metres is not None:
        options["metre_decimals"] = int(metres)
    options["dms"] = bool(dms)
    options["mgrs_precision"] = int(mgrs_precision)
    rests = None if rest is None else [str(r) for r in rest]
    if rests is not None and len(rests) != n:
        raise ValueError(f"rest has {len(rests)} texts for {n} points")
    texts, first, reason = _quillon._format_points(
        str(system), values, zones, hemispheres, with_height, rests, options
    )
    if first >= 0 and errors == "raise":
        raise ValueError(f"point {first} has no text in {system!r}: {reason}")
    return texts

