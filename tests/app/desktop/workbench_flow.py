#!/usr/bin/python3
"""Quillon Workbench as installed: a NAD 27 point converted to WGS 84 UTM through the keyboard,
read through the accessibility bus, and held against PROJ's pipeline for the same shift (cct); two
points pasted at once, refused as one point and sent to Many points with one keystroke; then the
point's columns of pasted lines chosen in the preview from the keyboard."""

import math
import subprocess

from desktop import (
    DesktopTestError,
    application,
    click,
    clipboard,
    expect_program_exit,
    number,
    press,
    program_x_windows,
    run,
    type_text,
    wait_until,
)

POINT = ("39.1178", "-106.4454", "4401")


def proj_utm():
    """PROJ's NAD 27 (Clarke 1866, CONUS mean shift -8 160 176 m) to WGS 84 UTM zone 13."""
    pipeline = ["+proj=pipeline", "+step", "+proj=cart", "+ellps=clrk66", "+step", "+proj=helmert", "+x=-8",
                "+y=160", "+z=176", "+step", "+inv", "+proj=cart", "+ellps=WGS84", "+step", "+proj=utm",
                "+zone=13", "+ellps=WGS84"]
    out = subprocess.run(["cct", "-d", "6", *pipeline], input=f"{POINT[1]} {POINT[0]} {POINT[2]} 0\n",
                         capture_output=True, text=True, check=True, timeout=30).stdout.split()
    return float(out[0]), float(out[1]), float(out[2])


def test():
    app = application("Quillon Workbench")
    window = app.window("Quillon Workbench", role="frame")

    # The From side as the converter's text: NAD 27, CONUS mean.
    click(window.find("From converter text", role="text"))
    press("ctrl+a", into=window)
    type_text("gdc:datum=NAS-C", into=window)
    press("Return", into=window)
    wait_until(lambda: window.text_of("From converter text") == "gdc:datum=NAS-C", "the From text to be NAD 27")

    click(window.find("Point", role="text"))
    type_text(" ".join(POINT), into=window)
    result = wait_until(lambda: window.text_of("Result").strip(), "a result for the point")
    fields = result.split()
    if len(fields) != 4 or fields[0] != "13N":
        raise DesktopTestError(f"the result reads {result!r}, not a zone 13 north point with its height")
    easting, northing, height = (number(f, "Result") for f in fields[1:])
    e, n, h = proj_utm()
    off = math.hypot(easting - e, northing - n)
    if off > 0.001 or abs(height - h) > 0.001:
        raise DesktopTestError(f"{result!r} is {off * 1000:.2f} mm and {abs(height - h) * 1000:.2f} mm in height "
                               f"from PROJ's {e:.4f} {n:.4f} {h:.4f}")
    for name, expected in (("Horizontal accuracy, 90%", "11.424 m"), ("Vertical accuracy, 90%", "8.915 m")):
        shown = window.text_of(name)
        if shown != expected:
            raise DesktopTestError(f"{name} reads {shown!r}, expected {expected!r}")

    # Two points pasted at once, as a spreadsheet copies two rows: no result for them as one point,
    # but a plain message, and Alt+L puts both lines into Many points.
    # (Off the field's centre, where the pointer already is: xdotool's mousemove --sync waits for
    # a move that never comes when the pointer is there.)
    field = window.find("Point", role="text")
    click(field, at=(field.rect().width // 4, field.rect().height // 2))
    press("ctrl+a", into=window)
    with clipboard("39.1178 -106.4454 4401\r\n45 10 100\r\n"):
        press("ctrl+v", into=window)
        window.find("2 lines: convert them in Many points.", role="label")
    shown = window.text_of("Result")
    if shown.strip():
        raise DesktopTestError(f"two pasted points show the result {shown!r}, as if they were one")
    press("alt+l", into=window)
    wait_until(lambda: window.text_of("Lines to convert") == "39.1178 -106.4454 4401\n45 10 100",
               "the two pasted lines in Many points")

    # menu key on a cell of column 2, the field above the longitude it holds, Enter). One menu
    # opens, and none is left open after the choice.
    press("alt+m", into=window)
    click(window.find("Lines to convert", role="text"))
    press("ctrl+a", into=window)
    type_text("Elbert,39.1178,-106.4454\n", into=window)
    before = program_x_windows()
    press("alt+v", "Right", "Menu", into=window)

    def menus():
        return [wid for wid in program_x_windows() if wid not in before]

    opened = wait_until(menus, "a menu of what column 2 holds")
    if len(opened) != 1:
        raise DesktopTestError(f"the menu key opened {len(opened)} windows, not one menu")
    press("Up", "Return")
    wait_until(lambda: not menus(), "the menu to close on the choice")
    wait_until(lambda: window.text_of("Point columns") == "2,1,3", "the point columns to read 2,1,3")

    press("ctrl+q", into=window)
    expect_program_exit(0)


if __name__ == "__main__":
    run(test)
