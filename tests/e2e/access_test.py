#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program as a screen reader meets it, through AT-SPI.

Run on a private D-Bus session (dbus-run-session) with an X server in
DISPLAY: the session activates the accessibility bus (at-spi2-core), the
program runs under the real cs_CZ.UTF-8 locale of the C library and this
script watches it as a screen reader does, through python3-pyatspi.  One
table of cases, printed at the end with the program's accessible tree; any
case that fails, or anything that keeps the test from running, ends it with
a non-zero status.  The program starts as on a desktop where no screen
reader runs yet; then Orca starts, which must find it and, as its debug log
shows, speak it and the end of a run.  Orca runs as this session's own: it
leaves any other Orca of the user alone.

    dbus-run-session -- /usr/bin/python3 access_test.py PROGRAM
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

NAME = "Vedení tepla v tyči"
READOUTS = {
    "lblHT": "Teplota vzdáleného konce horní tyče",
    "lblt1": "Čas ohřevu horní tyče",
    "lblDT": "Teplota vzdáleného konce dolní tyče",
    "lblt2": "Čas ohřevu dolní tyče",
    "Label8": "Zvolená délka dolní tyče",
    "lblNazev2": "Délka dolní tyče",
}
FINAL_TEXTS = {
    "lblHT": "100 °C",
    "lblt1": "4,00 s",
    "lblDT": "100 °C",
    "lblt2": "20,00 s",
    "Label8": "100,00 cm",
    "lblNazev2": "100,00",
}
# The end of the run as it is spoken: the numbers as Czech reads them aloud.
ANNOUNCEMENT = "Ohřev skončil: horní tyč 4 celé 00 sekundy, dolní tyč 20 celých 00 sekundy"
# What espeak-ng's Czech voice makes of "4 celé 00 sekundy": čtyři celé nula nula sekundy.
ANNOUNCED_PHONEMES = "tSt'iR^i ts'ele: n'ula n'ula s'ekundi"
MAX_EVENTS_PER_SECOND = 30
LENGTH_NAME = "Délka dolní tyče v centimetrech"
KEY_HELP = "Nápověda ke klávesám"
KEY_HELP_TITLE = "Klávesy pro učitele"
# Values sent to the sliders from outside: (slider, value, value after it).
# The length slider is told in centimetres; the sliders start at 100 cm and
# normal speed, and a value that is no finite number leaves them there.
VALUES_FROM_OUTSIDE = [
    ("length", 1e12, 100.0), ("length", 54.36, 54.4), ("length", -1e12, 20.0),
    ("length", 4294967896.0, 100.0), ("length", float("nan"), 100.0), ("length", float("inf"), 100.0),
    ("length", float("-inf"), 100.0), ("speed", 1e12, 2.0), ("speed", float("inf"), 2.0),
    ("speed", -1e12, 0.0), ("speed", float("nan"), 0.0),
]


from atspi_session import (Atspi, Gio, GLib, czech_locale, fail_to_run, find, find_application,  # noqa: E402
                           pump, pyatspi, start, wait_for)

PROGRAM, session = start("access_test")


# --- Watching -----------------------------------------------------------

class Watcher:
    """Every AT-SPI event of the program, with the time it arrived."""

    def __init__(self):
        self.pid = None
        self.events = []
        self.listener = pyatspi.Registry.registerEventListener
        for kind in ("object:", "window:", "focus:"):
            pyatspi.Registry.registerEventListener(self.on_event, kind)

    def on_event(self, event):
        try:
            if self.pid is None or event.source.get_process_id() != self.pid:
                return
            role = event.source.getRole()
            name = event.source.name
        except Exception:  # noqa: BLE001 - a source that went away
            return
        data = event.any_data
        if isinstance(data, Atspi.Accessible):
            data = "<object %s>" % data.getRoleName()
        self.events.append((time.monotonic(), event.type, role, name, event.detail1, data))

    def since(self, start, end=None):
        return [e for e in self.events if e[0] >= start and (end is None or e[0] <= end)]










def shown_text(accessible):
    return accessible.queryText().getText(0, -1)


def tree(root, depth=0):
    """The accessible tree: role, name, text where there is one."""
    lines = []
    try:
        text = shown_text(root)
    except NotImplementedError:
        text = None
    except Exception:  # noqa: BLE001
        text = None
    line = "  " * depth + "%s %r" % (root.getRoleName(), root.name)
    if root.description:
        line += " (%s)" % root.description
    if text is not None:
        line += " text=%r" % text
    try:
        line += " value=%g" % root.queryValue().currentValue
    except Exception:  # noqa: BLE001
        pass
    if not root.getState().contains(pyatspi.STATE_ENABLED):
        line += " [disabled]"
    lines.append(line)
    for child in root:
        if child is not None:
            lines.extend(tree(child, depth + 1))
    return lines


def busiest_second(events):
    """The events of the second that has the most (a window opening at an event)."""
    best = []
    for i, first in enumerate(events):
        window = [e for e in events[i:] if e[0] < first[0] + 1.0]
        if len(window) > len(best):
            best = window
    return best


def press(accessible):
    action = accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            return action.doAction(i)
    return action.doAction(0)


# --- The session ----------------------------------------------------------

results = []


def case(name, ok, detail):
    results.append((name, bool(ok), detail))


# Orca as installed, with its debug log written line by line, so that the
# test can follow it while Orca runs (Orca opens it with a block buffer), and
# with no speech server: what Orca says is in its log all the same, and a
# speech server with no sound device can stall it.  Orca as installed looks
# for every process named orca of the user: with --replace it kills them all,
# without it it refuses to start beside them.  This one is the session's
# own: it keeps the interpreter's name, so that no other Orca counts it, and
# counts no other.
ORCA_LAUNCHER = """
import builtins, sys
sys.modules["speechd"] = None
debug_file, orca = sys.argv[1], sys.argv[2]
plain_open = builtins.open
def line_buffered_open(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return plain_open(file, mode, buffering=1, encoding="utf-8")
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_buffered_open
sys.argv = ["orca", "--debug-file", debug_file]
launcher = {"__name__": "orca_launcher", "__file__": orca}
with plain_open(orca, encoding="utf-8") as source:
    exec(compile(source.read(), orca, "exec"), launcher)
launcher["otherOrcas"] = lambda: []
launcher["setProcessName"] = lambda name: None
sys.exit(launcher["main"]())
"""


def run_orca(debug_file, home):
    """Orca 43 on this session, with its debug log; None when Orca is not installed."""
    orca = shutil.which("orca")
    if not orca:
        return None
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_RUNTIME_DIR=home,
               LANG="C.UTF-8", LC_ALL="C.UTF-8", GTK_A11Y="none")
    return subprocess.Popen(["/usr/bin/python3", "-c", ORCA_LAUNCHER, debug_file, orca],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def orca_log(debug_file):
    try:
        with open(debug_file, encoding="utf-8", errors="replace") as log:
            return log.read()
    except OSError:
        return ""


def took_up(log):
    """Whether Orca has made the program's script its active one, in the
    words of Orca 43 (Debian 12) or of Orca 48 (Debian 13)."""
    return ("activating script for [application | %s]" % NAME in log
            or re.search(r"SCRIPT MANAGER: Setting active script to .*%s" % re.escape(NAME), log) is not None)


def spoken(debug_file):
    return [line.strip() for line in orca_log(debug_file).splitlines() if "SPEECH OUTPUT" in line]


def czech_phonemes(text):
    """What espeak-ng's Czech voice says for `text`, as its phoneme mnemonics
    (libespeak-ng, which speech-dispatcher's espeak-ng module speaks with)."""
    import ctypes
    try:
        espeak = ctypes.CDLL("libespeak-ng.so.1")
    except OSError:
        return None
    espeak.espeak_Initialize.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
    espeak.espeak_TextToPhonemes.restype = ctypes.c_char_p
    espeak.espeak_TextToPhonemes.argtypes = [ctypes.POINTER(ctypes.c_void_p), ctypes.c_int, ctypes.c_int]
    if espeak.espeak_Initialize(2, 0, None, 0) < 0 or espeak.espeak_SetVoiceByName(b"cs") != 0:
        return None
    buffer = ctypes.create_string_buffer(text.encode("utf-8"))
    position = ctypes.c_void_p(ctypes.addressof(buffer))
    clauses = []
    while position.value:
        clause = espeak.espeak_TextToPhonemes(ctypes.byref(position), 1, 0)  # UTF-8 in, mnemonics out
        if clause:
            clauses.append(clause.decode("utf-8", errors="replace"))
    return " ".join(clauses)


def set_accessibility_status(session, enabled):
    """The session's switch that a screen reader turns on when it starts."""
    for name in ("IsEnabled", "ScreenReaderEnabled"):
        try:
            session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                              GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", enabled))),
                              None, Gio.DBusCallFlags.NONE, 5000, None)
        except GLib.Error as error:
            # Newer at-spi2-core has IsEnabled alone.
            if name == "IsEnabled":
                fail_to_run("cannot switch the session's accessibility off: %s" % error.message)


def readout_changes(events, start, end):
    """The readouts' text changes the reader was told of between `start` and `end`."""
    return [e for e in events if start <= e[0] < end and e[1] == "object:text-changed:insert"
            and e[2] == pyatspi.ROLE_LABEL and e[3] in READOUTS.values()]


def rate_case(name, events, start, end):
    """At most 30 events in any second of a run, and in every whole second of
    it at least one readout change told."""
    run = [e for e in events if start <= e[0] <= end + 1.0]
    busiest = busiest_second(run)
    rate = len(busiest)
    silent = [k for k in range(int(end - start)) if not readout_changes(events, start + k, start + k + 1)]
    kinds = {}
    for e in busiest:
        kind = "%s %s" % (e[1], e[3])
        kinds[kind] = kinds.get(kind, 0) + 1
    case(name, 0 < rate <= MAX_EVENTS_PER_SECOND and not silent,
         "%d events in a run of %.1f s, at most %d in one second (at most %d), seconds with no readout told: %r%s"
         % (len(run), end - start, rate, MAX_EVENTS_PER_SECOND, silent,
            "" if rate <= MAX_EVENTS_PER_SECOND else "; in that second: %r" % kinds))


def run_end(watcher, start, seconds):
    """When the run started at `start` ended: Pauza going out."""
    ended = lambda: [e for e in watcher.since(start) if e[1] == "object:state-changed:enabled" and e[4] == 0
                     and e[2] == pyatspi.ROLE_PUSH_BUTTON and e[3] == "Pauza"]
    wait_for(ended, seconds)
    found = ended()
    return found[0][0] if found else None


def report():
    print("\n%-52s %-6s %s" % ("case", "result", "detail"))
    for name, ok, detail in results:
        print("%-52s %-6s %s" % (name, "ok" if ok else "FAILED", detail))
    failed = [name for name, ok, _ in results if not ok]
    if failed:
        print("\naccess_test: %d of %d cases failed: %s" % (len(failed), len(results), ", ".join(failed)))
        return 1
    print("\naccess_test: all %d cases passed" % len(results))
    return 0


def main():
    locpath, lang = czech_locale()
    workdir = tempfile.mkdtemp(prefix="rodheat-access-")
    watcher = Watcher()
    # As on a desktop where no screen reader runs yet: the session's switch
    # off, and no switch of Qt's own set for the program.
    set_accessibility_status(session, False)
    env = dict(os.environ, LOCPATH=locpath, LANG=lang, LC_ALL=lang, QT_QPA_PLATFORM="xcb",
               XDG_RUNTIME_DIR=workdir)
    for name in ("PULSE_SERVER", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY", "AT_SPI_BUS_ADDRESS"):
        env.pop(name, None)
    program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watcher.pid = program.pid
    orca_debug = os.path.join(workdir, "orca-debug.out")
    orca = None
    other_orca = None
    try:
        # The program is up before the screen reader starts.
        pump(3.0)
        if program.poll() is not None:
            fail_to_run("the program ended at start-up with status %s" % program.returncode)
        # Another Orca of the user, as where someone else's session runs one:
        # a process named orca that must outlive the start of the test's
        # (where Orca replaces the others), and only that long, so that it
        # keeps no other Orca from starting.
        decoy = os.path.join(workdir, "orca")
        shutil.copy("/bin/sleep", decoy)
        other_orca = subprocess.Popen([decoy, "60"])
        orca = run_orca(orca_debug, workdir)
        if not orca:
            fail_to_run("Orca is not installed (package orca)")
        launched = wait_for(lambda: "INFO: About to launch Orca." in orca_log(orca_debug), 30)
        other_alive = other_orca.poll() is None
        other_orca.kill()
        other_orca.wait()
        # Nor can another Orca count this one among its own and end it.
        named_orca = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True,
                                    text=True, check=False).stdout.split()
        case("orca_of_its_own_leaves_other_orcas_alone",
             launched and other_alive and str(orca.pid) not in named_orca,
             "Orca launched: %s; the other orca %s; this Orca among the user's orca processes: %s"
             % (launched, "left running" if other_alive else "ended with %s" % other_orca.returncode,
                str(orca.pid) in named_orca))
        found = wait_for(lambda: find_application(program.pid) is not None, 30)
        taken_up = wait_for(lambda: took_up(orca_log(orca_debug)), 30)
        app = find_application(program.pid)
        if not found or not wait_for(lambda: find(app, "Start", pyatspi.ROLE_PUSH_BUTTON) is not None, 10):
            case("started_before_orca_is_found_and_heard", False,
                 "the program is not on the accessibility bus 30 s after Orca started")
            return report()

        start = find(app, "Start", pyatspi.ROLE_PUSH_BUTTON)
        pause = find(app, "Pauza", pyatspi.ROLE_PUSH_BUTTON)
        reset = find(app, "Reset", pyatspi.ROLE_PUSH_BUTTON)
        length = find(app, LENGTH_NAME, pyatspi.ROLE_SLIDER)
        speed = find(app, "Rychlost animace", pyatspi.ROLE_SLIDER)
        labels = {key: find(app, name, pyatspi.ROLE_LABEL) for key, name in READOUTS.items()}
        if None in (start, pause, reset, length, speed) or None in labels.values():
            fail_to_run("controls missing from the tree:\n" + "\n".join(tree(app)))

        # Orca speaks the control the focus moves to.
        reset.queryComponent().grabFocus()
        heard = wait_for(lambda: any("Reset" in line for line in spoken(orca_debug)), 10)
        start.queryComponent().grabFocus()
        case("started_before_orca_is_found_and_heard", taken_up and heard,
             "Orca took up the program: %s; spoke the focused Reset: %s" % (taken_up, heard))

        # Names and roles of the application and its windows.
        windows = [w for w in app if w is not None]
        case("application_named_in_czech", app.name == NAME, "application %r" % app.name)
        frames = [(w.getRoleName(), w.name) for w in windows]
        case("windows_are_named_frames",
             windows and all(w.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW) and w.name == NAME
                             for w in windows),
             "windows %r" % frames)

        # Values from outside: any number, bounded to the slider's positions.
        sliders = {"length": length.queryValue(), "speed": speed.queryValue()}
        taken = []
        for slider, sent, expected in VALUES_FROM_OUTSIDE:
            sliders[slider].currentValue = sent
            pump(0.1)
            taken.append((slider, sent, sliders[slider].currentValue, expected))
        wrong = [t for t in taken if abs(t[2] - t[3]) > 1e-9]
        case("values_from_outside_bounded_to_the_slider", not wrong and shown_text(labels["Label8"]) == "100,00 cm",
             "wrong (slider, sent, taken, expected): %r; length shown %r"
             % (wrong, shown_text(labels["Label8"])) if wrong else "%d values, all as the slider would take them" % len(taken))
        # The pupil moves the length slider one step with an arrow key: the
        # label and the value a reader speaks say the same centimetres.
        length.queryComponent().grabFocus()
        pump(0.5)
        before_key = len(spoken(orca_debug))
        subprocess.run(["xdotool", "key", "Left"], check=False)
        # Orca 43 speaks the number; Orca 48 the text the label shows, which
        # the program gives it as the value's text where Qt passes it on.
        heard = wait_for(lambda: any("'99.9'" in line or "'99,90 cm'" in line for line in spoken(orca_debug)), 5)
        case("length_told_in_centimetres",
             abs(sliders["length"].currentValue - 99.9) < 1e-9 and sliders["length"].minimumIncrement == 0.1
             and shown_text(labels["Label8"]) == "99,90 cm" and heard,
             "value %r, step %r, shown %r, Orca spoke 99.9 or 99,90 cm: %s%s"
             % (sliders["length"].currentValue, sliders["length"].minimumIncrement,
                shown_text(labels["Label8"]), heard, "" if heard else "; spoke %r" % spoken(orca_debug)[before_key:]))
        sliders["length"].currentValue = 100
        start.queryComponent().grabFocus()

        # A run at normal speed: the events it sends, and Pause and Continue.
        speed.queryValue().currentValue = 1
        pump(0.3)
        run_start = time.monotonic()
        press(start)
        pump(3.0)
        rate_case("at_most_30_events_and_a_readout_every_second_100_cm", watcher.events, run_start, run_start + 3.0)
        run_events = watcher.since(run_start)
        # The pupil moves to Pause and presses it.
        pause.queryComponent().grabFocus()
        pump(0.5)
        press(pause)
        renamed = lambda text: [e for e in watcher.events if e[1] == "object:property-change:accessible-name"
                                and e[2] == pyatspi.ROLE_PUSH_BUTTON and e[5] == text]
        wait_for(lambda: renamed("Pokračovat"), 3)
        press(pause)
        wait_for(lambda: renamed("Pauza"), 3)
        name_events = [e for e in watcher.events if e[1] == "object:property-change:accessible-name"
                       and e[2] == pyatspi.ROLE_PUSH_BUTTON]
        case("pause_renamed_with_the_new_name",
             renamed("Pokračovat") and renamed("Pauza") and all(isinstance(e[5], str) for e in name_events),
             "name changes %r" % [e[5] for e in name_events])
        description_events = [e for e in run_events if e[1].startswith("object:property-change:accessible-desc")]
        last_description = {}
        repeated = []
        for e in description_events:
            if last_description.get(e[3]) == e[5]:
                repeated.append((e[3], e[5]))
            last_description[e[3]] = e[5]
        case("descriptions_told_only_when_they_change", description_events and not repeated,
             "%d description changes in 3 s of run, %d repeating the last" % (len(description_events), len(repeated)))
        press(reset)
        pump(1.0)

        # A 20 cm run at normal speed to its end, with the focus on Pauza,
        # which goes out with the run: the pupil's next Return starts a new
        # run on Start, and does not clear the result on Reset.
        length.queryValue().currentValue = 20
        pump(0.3)
        run_start = time.monotonic()
        press(start)
        pause.queryComponent().grabFocus()
        ended = run_end(watcher, run_start, 15)
        pump(1.0)
        rate_case("at_most_30_events_and_a_readout_every_second_20_cm", watcher.events, run_start,
                  ended if ended else time.monotonic())
        focused = [name for name, button in (("Start", start), ("Pauza", pause), ("Reset", reset))
                   if button.getState().contains(pyatspi.STATE_FOCUSED)]
        subprocess.run(["xdotool", "key", "Return"], check=False)
        pump(1.5)
        after = shown_text(labels["lblt1"])
        case("return_after_a_run_ended_on_pauza_starts_a_new_run",
             ended and focused == ["Start"] and after not in ("0 s", "0,00 s", "4,00 s")
             and pause.getState().contains(pyatspi.STATE_ENABLED),
             "focus on %r after the run, upper time %r 1.5 s after Return" % (focused, after))
        press(reset)
        pump(1.0)
        length.queryValue().currentValue = 100
        pump(0.3)

        # A 100 cm run at ten-fold speed to its end.
        speed.queryValue().currentValue = 2
        pump(0.3)
        run_start = time.monotonic()
        press(start)
        pump(0.3)
        value = length.queryValue()
        value.currentValue = 50
        pump(0.3)
        case("disabled_length_slider_takes_no_value",
             value.currentValue == 100 and shown_text(labels["Label8"]) == "100,00 cm"
             and not length.getState().contains(pyatspi.STATE_ENABLED),
             "value %g, length text %r" % (value.currentValue, shown_text(labels["Label8"])))
        # A notification coming up, or with Qt 6.8 and newer its own announcement.
        notices = lambda: [e for e in watcher.since(run_start) if e[1] == "object:announcement"
                           or (e[1] == "object:state-changed:showing" and e[4] == 1
                               and e[2] == pyatspi.ROLE_NOTIFICATION)]
        ended = run_end(watcher, run_start, 10)
        wait_for(notices, 5)
        pump(1.0)
        announced = [e[5] if e[1] == "object:announcement" else e[3] for e in notices()]
        case("end_of_run_announced_once_with_both_times", announced == [ANNOUNCEMENT],
             "notifications %r" % announced)
        rate_case("at_most_30_events_and_a_readout_every_second_100_cm_ten_fold", watcher.events, run_start,
                  ended if ended else time.monotonic())
        texts = {key: shown_text(label) for key, label in labels.items()}
        case("readouts_offer_their_final_texts", texts == FINAL_TEXTS, "texts %r" % texts)
        finals = {}
        for e in watcher.events:
            if e[1] == "object:text-changed:insert" and e[2] == pyatspi.ROLE_LABEL:
                finals[e[3]] = e[5]
        told = {key: finals.get(READOUTS[key]) for key in ("lblHT", "lblt1", "lblDT", "lblt2")}
        case("readouts_last_change_told_with_final_text",
             told == {key: FINAL_TEXTS[key] for key in told}, "last inserted texts %r" % told)

        wait_for(lambda: any(ANNOUNCEMENT in line for line in spoken(orca_debug)), 5)
        lines = spoken(orca_debug)
        heard = [line for line in lines if ANNOUNCEMENT in line]
        # Orca 43 speaks the caption alone, Orca 48 adds the role: 'Pokračovat button.'
        paused = [line for line in lines if re.search(r"SPEECH OUTPUT: 'Pokračovat( button\.)?'", line)]
        case("orca_speaks_the_end_of_the_run", heard, heard[0] if heard else
             "not among %d spoken lines: %r" % (len(lines), lines[-8:]))
        # What Orca sends the speech server, as the Czech voice reads it.
        sent = heard[0].split("SPEECH OUTPUT: '", 1)[-1].rsplit("'", 1)[0] if heard else ""
        phonemes = czech_phonemes(sent) if heard else None
        case("the_end_of_the_run_read_aloud_the_czech_way",
             phonemes is not None and ANNOUNCED_PHONEMES in phonemes and "tSa:Rka" not in phonemes.replace(",", ""),
             "espeak-ng cs: %r" % phonemes if phonemes is not None else
             "no spoken announcement, or no libespeak-ng (package libespeak-ng1)")
        case("orca_speaks_the_new_caption_of_pause", paused, paused[0] if paused else
             "not among %d spoken lines: %r" % (len(lines), lines[-8:]))

        # Any client may ask a readout, its final text shown, for the word or
        # sentence at the end of it (its length, or -1): each answered at
        # once, and the program still answering afterwards.
        slow = []
        for key, label in labels.items():
            try:
                text = label.queryText()
            except NotImplementedError:
                slow.append((key, None, None, 0, "offers no text"))
                continue
            for offset in (text.characterCount, -1):
                for boundary in (pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
                                 pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
                                 pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_CHAR):
                    asked = time.monotonic()
                    try:
                        text.getTextAtOffset(offset, boundary)
                        text.getTextBeforeOffset(offset, boundary)
                        text.getTextAfterOffset(offset, boundary)
                        answer = None
                    except Exception as error:  # a timed-out call, for one
                        answer = str(error)
                    took = time.monotonic() - asked
                    if answer or took > 2.0:
                        slow.append((key, offset, int(boundary), round(took, 2), answer))
        asked = time.monotonic()
        still_answers = start.name == "Start" and time.monotonic() - asked < 2.0
        case("text_requests_at_the_end_answered", not slow and still_answers,
             "slow or failed (readout, offset, boundary, seconds, error): %r; answers afterwards: %s"
             % (slow, still_answers) if slow or not still_answers
             else "%d readouts, every boundary at the end, each within 2 s" % len(labels))

        # The key help (F1) over the backdrop: a text that takes the focus,
        # so that Orca reads it as it opens; Escape takes it away.
        subprocess.run(["xdotool", "key", "F1"], check=False)
        help_text = lambda: find(app, KEY_HELP, pyatspi.ROLE_TEXT)
        shown = wait_for(lambda: help_text() is not None
                         and help_text().getState().contains(pyatspi.STATE_FOCUSED), 5)
        keys_listed = shown and "Page Down, F5" in shown_text(help_text())
        heard = wait_for(lambda: any(KEY_HELP in line for line in spoken(orca_debug))
                         and any(KEY_HELP_TITLE in line for line in spoken(orca_debug)), 5)
        subprocess.run(["xdotool", "key", "Escape"], check=False)
        closed = wait_for(lambda: help_text() is None or not help_text().getState().contains(pyatspi.STATE_SHOWING), 5)
        case("key_help_read_by_orca_and_closed_by_escape", shown and keys_listed and heard and closed,
             "focused text shown: %s, keys listed: %s, Orca spoke its name and first line: %s, gone after Escape: %s"
             % (shown, keys_listed, heard, closed))

        # The measurement sheet, beside the window or kept for its key: the
        # table's cells and the sentence on what the plot shows.
        sheet_table = find(app, "Tabulka měření", pyatspi.ROLE_TABLE)
        plot = find(app, "Graf času ohřevu podle délky")
        cells = []
        if sheet_table is not None:
            table = sheet_table.queryTable()
            cells = [[table.getAccessibleAt(row, column).name for column in range(table.nColumns)]
                     for row in range(table.nRows)]
        case("sheet_cells_and_plot_summary_read",
             ["100,00", "4,00", "20,00"] in cells and plot is not None
             and re.match(r"^\d+ měření, ", plot.description or "") is not None,
             "cells %r, plot %r" % (cells, plot.description if plot is not None else None))

        print("\nThe program's accessible tree after the run:")
        print("\n".join(tree(app)))
    finally:
        if other_orca and other_orca.poll() is None:
            other_orca.kill()
            other_orca.wait()
        if orca:
            orca.terminate()
            try:
                orca.wait(5)
            except subprocess.TimeoutExpired:
                orca.kill()
        program.terminate()
        try:
            program.wait(5)
        except subprocess.TimeoutExpired:
            program.kill()
        if os.environ.get("RODHEAT_KEEP_ORCA_LOG"):
            print("access_test: Orca's debug log is kept in " + orca_debug)
        else:
            shutil.rmtree(workdir, ignore_errors=True)
        if locpath != os.environ.get("LOCPATH"):
            shutil.rmtree(locpath, ignore_errors=True)

    return report()


if __name__ == "__main__":
    sys.exit(main())
