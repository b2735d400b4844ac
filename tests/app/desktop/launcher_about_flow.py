#!/usr/bin/python3
"""The launcher opens the About box from its Info button; Enter closes the About box, Escape the
launcher, and the program then ends with status 0."""

from desktop import application, expect_program_exit, press, run


def test():
    app = application("Quillon")
    launcher = app.window("Orvane Research, Quillon", role="dialog")

    launcher.click("Info")
    about = app.window("About Quillon", role="dialog")
    about.find("Legal Notice", role="push button")
    about.find("OK", role="push button")

    press("Return", into=about)
    about.wait_closed()

    # The launcher is the program's main window: closing it ends the program, so its end is
    # what to wait for. Asking the closing launcher for its state would reach the program while
    # Qt takes down its bus connection, and a message caught in that is left unfreed inside
    # libdbus, which a leak-checking build reports at exit.
    press("Escape", into=launcher)
    expect_program_exit(0)


if __name__ == "__main__":
    run(test)
