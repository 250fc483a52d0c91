#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A lesson on the real program by keys alone, on the screens of a classroom.

For each screen (an old 800 x 600 projector, a 1366 x 768 laptop, a
1280 x 1024 classroom monitor, a 1920 x 1080 projector at double size) the
program runs on an X server of that size, and a seeded monkey presses what a
teacher's clicker and keyboard and a pupil's Tab send: the clicker's keys,
the teacher's keys, Tab, Shift+Tab, Space, Return, Escape, F1.  On one
screen the projector's mode changes mid-run, to 800 x 600 and back.  After
every key, what must always hold, read through AT-SPI as a screen reader
reads it: the program still runs, a control that is shown has the focus,
S and Page Down leave a run going wherever one could start, and M shows or
hides the measurement sheet.  Space or Return on the close cross is how a
pupil ends the program: the monkey tabs past it instead.

    dbus-run-session -- /usr/bin/python3 classroom_test.py PROGRAM
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

NAME = "Vedení tepla v tyči"
SHEET = "Měření"
CROSS = "Zavřít program"
KEYS_PER_SCREEN = 150


from atspi_session import (czech_locale, fail_to_run, find, find_application, pump, pyatspi,  # noqa: E402
                           start, wait_for)

PROGRAM, _ = start("classroom_test", need_display=False)
for tool in ("Xvfb", "xdotool", "xrandr", "xdpyinfo"):
    if not shutil.which(tool):
        fail_to_run(tool + " is missing")


# (name, X server size, Qt scale factor, change the screen mid-run)
SCREENS = [
    ("projector_800x600", (800, 600), 1, False),
    ("laptop_1366x768", (1366, 768), 1, True),
    ("monitor_1280x1024", (1280, 1024), 1, False),
    ("projector_1920x1080_at_2x", (1920, 1080), 2, False),
]

# X key names as xdotool sends them.  Ten-fold speed (D) is left out, so
# that a run started is still going when it is looked at.
MONKEY_KEYS = ["Next", "Prior", "F5", "b", "period", "s", "p", "r", "t", "plus", "minus", "z", "n", "m",
               "F1", "Escape", "Tab", "shift+Tab", "space", "Return", "Left", "Down"]










def has(accessible, state):
    try:
        return accessible.getState().contains(state)
    except Exception:  # noqa: BLE001
        return False


def describe(accessible):
    try:
        return "%s %r" % (accessible.getRoleName(), accessible.name)
    except Exception:  # noqa: BLE001
        return "an object that went away"


class Focus:
    """The program's object that last took the focus, as a screen reader follows it."""

    def __init__(self):
        self.pid = None
        self.current = None
        pyatspi.Registry.registerEventListener(self.on_event, "object:state-changed:focused")

    def on_event(self, event):
        try:
            if event.detail1 != 1 or event.source.get_process_id() != self.pid:
                return
        except Exception:  # noqa: BLE001
            return
        self.current = event.source


results = []


def case(name, ok, detail):
    results.append((name, bool(ok), detail))


class XServer:
    def __init__(self, size):
        self.display = None
        self.process = None
        for number in range(140, 200):
            if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
                self.display = ":%d" % number
                break
        if self.display is None:
            fail_to_run("no free X display number")
        self.process = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "%dx%dx24" % size, "-noreset",
                                         "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: subprocess.run(["xdpyinfo"], env=self.env(), stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL).returncode == 0, 10):
            self.stop()
            fail_to_run("Xvfb did not start on " + self.display)

    def env(self):
        return dict(os.environ, DISPLAY=self.display)

    def run(self, *command):
        return subprocess.run(list(command), env=self.env(), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode

    def resize(self, size):
        """A projector's mode changed: the one output takes another size."""
        w, h = size
        mode = "%dx%d_class" % size
        self.run("xrandr", "--newmode", mode, "60", str(w), str(w + 8), str(w + 16), str(w + 24), str(h),
                 str(h + 1), str(h + 2), str(h + 3))
        self.run("xrandr", "--addmode", "screen", mode)
        return self.run("xrandr", "--output", "screen", "--mode", mode) == 0

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()




def lesson_on(screen, locale, focus):
    name, size, scale, change_mid_run = screen
    server = XServer(size)
    workdir = tempfile.mkdtemp(prefix="rodheat-classroom-")
    env = dict(server.env(), LOCPATH=locale[0], LANG=locale[1], LC_ALL=locale[1], QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_SCALE_FACTOR=str(scale), XDG_RUNTIME_DIR=workdir,
               XDG_DATA_HOME=os.path.join(workdir, "data"), XDG_CONFIG_HOME=os.path.join(workdir, "config"))
    env.pop("PULSE_SERVER", None)
    program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    focus.pid = program.pid
    focus.current = None
    try:
        app = None
        if wait_for(lambda: find_application(program.pid) is not None, 20):
            app = find_application(program.pid)
        start = app and wait_for(lambda: find(app, "Start", pyatspi.ROLE_PUSH_BUTTON) is not None, 10) \
            and find(app, "Start", pyatspi.ROLE_PUSH_BUTTON)
        if not start:
            case(name + ": starts", False, "the program is not on the accessibility bus with its Start button")
            return
        sheet = find(app, SHEET, (pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER))
        # The first focus: Start, never the cross.
        first = wait_for(lambda: focus.current is not None, 5)
        case(name + ": starts_with_the_focus_on_start", first and focus.current.name == "Start",
             "first focus on %s" % (describe(focus.current) if first else "nothing"))

        def pause_button():
            return find(app, "Pauza", pyatspi.ROLE_PUSH_BUTTON) or find(app, "Pokračovat", pyatspi.ROLE_PUSH_BUTTON)

        def running():
            button = pause_button()
            return button is not None and button.name == "Pauza" and has(button, pyatspi.STATE_ENABLED)

        def key(name_of_key):
            server.run("xdotool", "key", "--clearmodifiers", name_of_key)

        generator = random.Random("classroom-" + name)
        broken = None
        history = []
        for i in range(KEYS_PER_SCREEN):
            pressed = generator.choice(MONKEY_KEYS)
            if focus.current is not None and focus.current.name == CROSS and pressed in ("space", "Return"):
                pressed = "Tab"
            history.append(pressed)
            start_enabled = has(start, pyatspi.STATE_ENABLED)
            sheet_shown = sheet is not None and has(sheet, pyatspi.STATE_SHOWING)
            key(pressed)
            pump(0.12)
            where = "key %d (%s)" % (i, " ".join(history[-12:]))
            if program.poll() is not None:
                broken = "%s: the program ended with status %s" % (where, program.returncode)
                break
            # On a busy machine the focus event may come a moment after the key.
            if not wait_for(lambda: focus.current is not None and has(focus.current, pyatspi.STATE_SHOWING), 3.0):
                broken = "%s: the focus is on %s, which is not shown" % (
                    where, describe(focus.current) if focus.current is not None else "nothing")
                break
            if pressed in ("s", "Next") and start_enabled and not wait_for(running, 3.0):
                broken = "%s: no run goes on" % where
                break
            if pressed == "m" and sheet is not None and not wait_for(
                    lambda: has(sheet, pyatspi.STATE_SHOWING) != sheet_shown, 3.0):
                broken = "%s: M did not %s the sheet" % (where, "hide" if sheet_shown else "show")
                break
            if change_mid_run and i == KEYS_PER_SCREEN // 2:
                key("s")
                pump(0.5)
                before = focus.current
                changed = server.resize((800, 600)) and (pump(1.5) or True) and server.resize(size)
                pump(1.5)
                same = before is not None and focus.current is not None and describe(before) == describe(focus.current)
                case(name + ": focus_kept_through_a_screen_change_mid_run", changed and same,
                     "screen changed: %s; focus %s before, %s after" % (
                         changed, describe(before) if before else "nothing",
                         describe(focus.current) if focus.current else "nothing"))
        case(name + ": %d_keys_keep_the_focus_and_the_keys" % KEYS_PER_SCREEN, broken is None,
             broken or "%d keys, focus always on a shown control" % KEYS_PER_SCREEN)
    finally:
        program.terminate()
        try:
            program.wait(5)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
        server.stop()
        shutil.rmtree(workdir, ignore_errors=True)


def report():
    print("\n%-70s %-6s %s" % ("case", "result", "detail"))
    for name, ok, detail in results:
        print("%-70s %-6s %s" % (name, "ok" if ok else "FAILED", detail))
    failed = [name for name, ok, _ in results if not ok]
    if not results:
        print("\nclassroom_test: no case ran")
        return 1
    if failed:
        print("\nclassroom_test: %d of %d cases failed: %s" % (len(failed), len(results), ", ".join(failed)))
        return 1
    print("\nclassroom_test: all %d cases passed" % len(results))
    return 0


def main():
    locale = czech_locale()
    focus = Focus()
    for screen in SCREENS:
        lesson_on(screen, locale, focus)
    return report()


if __name__ == "__main__":
    sys.exit(main())
