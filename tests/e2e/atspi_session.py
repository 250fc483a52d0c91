# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the end-to-end tests that watch the program through AT-SPI share.

A test imports it first, as `start("name_of_test")`: the program to run is
checked from the command line, the session's accessibility bus (which
dbus-run-session activates) is reached, and a test that cannot run ends
with a failure, never a pass.  Then the helpers that wait for events, find
the program and its objects, and give the real cs_CZ.UTF-8 locale.
"""

import os
import subprocess
import sys
import tempfile
import time

_test_name = "e2e"


def fail_to_run(message):
    # Never a pass: a test that could not run reports a failure.
    print("%s: cannot run: %s" % (_test_name, message), file=sys.stderr)
    sys.exit(2)


def start(test_name, need_display=True):
    """The program named on the command line; the session's bus reached."""
    global _test_name
    _test_name = test_name
    if len(sys.argv) < 2:
        fail_to_run("usage: %s.py PROGRAM" % test_name)
    program = sys.argv[1]
    if not os.access(program, os.X_OK):
        fail_to_run("no program at " + program)
    if need_display and not os.environ.get("DISPLAY"):
        fail_to_run("no X server (DISPLAY is not set)")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        fail_to_run("no D-Bus session (run under dbus-run-session)")
    try:
        # The session activates the accessibility bus on this call.
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                  None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None)
        if not reply.unpack()[0]:
            raise RuntimeError("empty address")
    except Exception as error:  # noqa: BLE001 - any failure means no bus
        fail_to_run("no AT-SPI bus on the session (at-spi2-core): %s" % error)
    return program, session


try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib  # noqa: F401 - Atspi is the tests'
    import pyatspi
except (ImportError, ValueError) as error:
    fail_to_run("python3-pyatspi is missing: %s" % error)


def czech_locale():
    """LOCPATH and LANG of a real cs_CZ.UTF-8 locale: the test command's, or one built here."""
    if os.environ.get("RODHEAT_CS_LOCALE") and os.environ.get("LOCPATH"):
        return os.environ["LOCPATH"], os.environ["RODHEAT_CS_LOCALE"]
    folder = tempfile.mkdtemp(prefix="rodheat-locale-")
    subprocess.run(["localedef", "-i", "cs_CZ", "-f", "UTF-8", os.path.join(folder, "cs_CZ.UTF-8")],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    if not os.path.exists(os.path.join(folder, "cs_CZ.UTF-8", "LC_NUMERIC")):
        fail_to_run("could not build the cs_CZ.UTF-8 locale with localedef (package locales)")
    return folder, "cs_CZ.UTF-8"


def pump(seconds):
    """Lets events arrive for `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.005)


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.02)
        if condition():
            return True
    return False


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # noqa: BLE001
            continue
    return None


def find(root, name, role=None):
    """The first object under `root` named `name` (of `role`, or of one of the roles in a tuple)."""
    roles = role if isinstance(role, tuple) else (role,)
    try:
        if root.name == name and (role is None or root.getRole() in roles):
            return root
        children = list(root)
    except Exception:  # noqa: BLE001 - an object that went away
        return None
    for child in children:
        if child is None:
            continue
        found = find(child, name, role)
        if found is not None:
            return found
    return None
