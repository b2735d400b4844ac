#!/usr/bin/python3
"""The three measurement converters opened from the launcher and used once each, as a user would:
type a length and press ">>>", click below the angle dial's centre, type a red and convert it.
Every control is found by the name assistive technology reads for it."""

from desktop import DesktopTestError, application, click, expect_program_exit, press, run, type_text, wait_until


def replace_text(window, field_name, text):
    """Clicks into a field, selects what it holds and types over it."""
    click(window.find(field_name, role="text"))
    press("ctrl+a", into=window)
    type_text(text, into=window)


def expect(window, field_name, expected):
    wait_until(lambda: window.text_of(field_name) == expected,
               f"{field_name!r} in {window!r} to read {expected!r}")


def test():
    app = application("Quillon")
    launcher = app.window("Orvane Research, Quillon", role="dialog")

    launcher.click("Linear")
    linear = app.window("Linear Conversion", role="dialog")
    linear.find("Input unit", role="combo box")
    replace_text(linear, "Input:", "1")
    linear.click(">>>")
    expect(linear, "Output:", "0.3048")
    press("Escape", into=linear)
    linear.wait_closed()

    launcher.click("Angular")
    angle = app.window("Angle Conversion", role="dialog")
    # The dial is painted on the dialog: its centre is client pixel (105, 40).
    click(angle, at=(105, 60))
    expect(angle, "Input Angle:", "-90")
    expect(angle, "Output Angle:", "-1.5707963267949")
    press("Escape", into=angle)
    angle.wait_closed()

    launcher.click("Color")
    colour = app.window("Color Conversion", role="dialog")
    replace_text(colour, "Red", "255")
    colour.click("Convert Input to Output")
    for name, value in (("Cyan", "0"), ("Magenta", "255"), ("Yellow", "255")):
        expect(colour, name, value)
    if colour.text_of("Red") != "255":
        raise DesktopTestError(f"the red field reads {colour.text_of('Red')!r} after converting")
    press("Escape", into=colour)
    colour.wait_closed()

    press("Escape", into=launcher)
    expect_program_exit(0)


if __name__ == "__main__":
    run(test)
