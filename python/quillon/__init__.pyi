# Type stubs of the quillon package, for editors and type checkers.
from typing import Any, Literal, Sequence, Union

import numpy as np
import numpy.typing as npt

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

SUCCESS: int
INVALID_ORIGINAL_COORD: int
INVALID_DEST_COORD: int
FAILURE: int

# A column: a number, a hemisphere letter, or anything numpy takes as an array of them.
Column = Union[float, int, str, bytes, np.generic, npt.ArrayLike]

class Converter:
    """Converts points from one coordinate system into another, named as quillon-convert names them."""

    def __init__(self, from_spec: str, to_spec: str) -> None: ...
    @property
    def from_spec(self) -> str: ...
    @property
    def to_spec(self) -> str: ...
    @property
    def input_fields(self) -> tuple[str, ...]: ...
    @property
    def output_fields(self) -> tuple[str, ...]: ...
    def convert(
        self,
        *columns: Column,
        errors: Literal["raise", "nan"] = "raise",
        return_status: bool = False,
        out: Sequence[npt.NDArray[Any]] | None = None,
        accuracy: bool = False,
        threads: int | None = None,
    ) -> tuple[Any, ...]:
        """Columns in the source's field order; returns the destination's columns (numpy arrays,
        or numbers for scalar input), with accuracy=True the 90% horizontal and vertical errors
        (metres) and the outside-area flags, and with return_status=True the int32 statuses last.
        out: arrays to write the destination's columns into (and return) instead of new ones.
        threads: the most threads a large call converts on (None: one per processor; 1: the
        calling thread alone)."""
        ...
    def __reduce__(self) -> tuple[type["Converter"], tuple[str, str]]: ...

def status_name(status: int) -> str:
    """The library's name of a status code, such as 'SE_COORD_INVALID_ORIGINAL_COORD'."""
    ...

def mgrs_format(
    lat: Column,
    lon: Column,
    precision: int = 5,
    datum: Union[str, int] = "W84",
    errors: Literal["raise", "nan"] = "raise",
    threads: int | None = None,
) -> Any:
    """Standard MGRS references of geodetic positions: a '<U15' array, or a str for scalars."""
    ...

def mgrs_parse(
    text: Union[str, bytes, npt.ArrayLike],
    datum: Union[str, int] = "W84",
    errors: Literal["raise", "nan"] = "raise",
    return_precision: bool = False,
    threads: int | None = None,
) -> tuple[Any, ...]:
    """(lat, lon) of the centre of each reference's square, with its digits per axis when asked."""
    ...

def read_points(
    lines: Sequence[str | bytes],
    system: str,
    *,
    csv: str | None = ...,
    lonlat: bool = ...,
    decimal_comma: bool = ...,
    bands: bool = ...,
    columns: Sequence[int] | None = ...,
    errors: Literal["raise", "nan"] = ...,
    return_rest: bool = ...,
) -> tuple[Any, ...]: ...
def format_points(
    system: str,
    *columns: Column,
    csv: str | None = ...,
    lonlat: bool = ...,
    decimal_comma: bool = ...,
    precision: int | None = ...,
    degree_precision: int | None = ...,
    metre_precision: int | None = ...,
    dms: bool = ...,
    mgrs_precision: int = ...,
    rest: Sequence[str] | None = ...,
    errors: Literal["raise", "nan"] = ...,
) -> list[str]: ...
