#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as a screen reader sees it, through AT-SPI with names cached
as a screen reader caches them: every field and screen named, and the answer
fields renamed, with the name-change event, when the questions change.

  screen_reader.py PROGRAM FOLDER LOG

PROGRAM is started once the reader listens, as a screen reader runs before
the programs it reads (a program learns at its start which events are
listened to); FOLDER takes its result files, LOG its output.

The first road runs on AT-SPI alone: buttons pressed through their action,
texts set through the editable-text interface. The second counts the focus
events a reader speaks at each change of screen, with keys typed as well."""

import faulthandler
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

program, folder, log = sys.argv[1:4]
# A hang says where it hangs.
faulthandler.dump_traceback_later(200, exit=True)
renamed = []  # (accessible, new name) of every name-change event
focused = []  # (accessible, "role name") of every focus gained
app = None


def pump(seconds):
    """Lets AT-SPI's events in (and its cache follow them) for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        for _ in range(1000):
            if not context.iteration(False):
                break
        time.sleep(0.02)


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def until(what, probe, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        pump(0.1)
    shown = []
    if app is not None:
        shown = [f"{n.getRoleName()} \"{n.name}\"" for n in walk(app)
                 if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME) and showing(n)]
    fail(f"no {what} (shown: {', '.join(shown)})")


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(root, role, name=None, shown=True):
    for node in walk(root):
        if node.getRole() == role and (name is None or node.name == name) and (not shown or showing(node)):
            return node
    return None


def press(root, name):
    button = until(f'button "{name}"', lambda: find(root, pyatspi.ROLE_PUSH_BUTTON, name))
    button.queryAction().doAction(0)
    pump(0.5)


def set_text(field, text):
    field.queryEditableText().setTextContents(text)
    pump(0.3)


def on_rename(event):
    renamed.append((event.source, event.source.name))


def on_focus(event):
    if event.detail1:
        focused.append((event.source, focus_name(event.source)))


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "zettlon":
            return app
    return None


def road():
    global app
    app = until("program on the accessibility bus", application, 60)
    # As a screen reader does: what it has learnt of the program (names above
    # all) is kept, and only an event makes it learn anew. States are read
    # afresh, to find the buttons of the screen shown.
    app.setCacheMask(pyatspi.cache(int(pyatspi.cache.DEFAULT) & ~int(pyatspi.cache.STATES)))
    window = until("main window", lambda: next(
        (app.getChildAtIndex(i) for i in range(app.childCount) if app.getChildAtIndex(i).name == "Zettlon"), None))

    # Names of the fields and screens.
    for role, name in [(pyatspi.ROLE_TEXT, "Speicherpfad"), (pyatspi.ROLE_TEXT, "Nummer des Fragebogens"),
                       (pyatspi.ROLE_TEXT, "Höchster Index:"), (pyatspi.ROLE_TEXT, "Frage 1:"),
                       (pyatspi.ROLE_TEXT, "Frage 25:")]:
        if not find(window, role, name, shown=False):
            fail(f'no field named "{name}"')
    screens = {node.name for node in walk(window) if node.getRole() == pyatspi.ROLE_FRAME}
    for heading in ["Willkommen bei Zettlon", "Textfragen eingeben", "Ja/Nein-Fragen eingeben",
                    "Festlegen des Speicherpfades und des Dateinamens", "Eingabe des aktuellen Index",
                    "Info zum Beantworten der Fragen"]:
        if heading not in screens:
            fail(f'no screen named "{heading}" (named: {sorted(screens)})')
    print("fields and screens are named")

    def survey(question, file_name):
        """A free survey with one text question, up to data entry."""
        press(window, "Weiter")
        set_text(until("question field", lambda: find(window, pyatspi.ROLE_TEXT, "Frage 1:")), question)
        press(window, "weiter")
        press(window, "weiter")
        press(window, "Dateinamen festlegen")
        dialog = until("save dialog", lambda: find(app, pyatspi.ROLE_DIALOG))
        name_field = until("file name field", lambda: next(
            (n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT and showing(n)
             and n.getState().contains(pyatspi.STATE_FOCUSED)), None))
        set_text(name_field, f"{folder}/{file_name}")
        press(dialog, "Speichern")
        until("end of the save dialog", lambda: find(app, pyatspi.ROLE_DIALOG) is None)
        pump(1)

    survey("Klasse", "Ergebniss")
    answer = until("answer field 1", lambda: find(window, pyatspi.ROLE_TEXT, "Klasse"))
    print(f'answer field 1 is named "{answer.name}"')

    renamed.clear()
    press(window, "Andere Umfrage bearbeiten")
    survey("Lob & Tadel", "Zweite")
    pump(1)
    print(f'after another survey, the same field is named "{answer.name}"')
    if answer.name != "Lob & Tadel":
        fail(f'the screen reader still names answer field 1 "{answer.name}"')
    if not any(source == answer and name == "Lob & Tadel" for source, name in renamed):
        fail(f"no name-change event for answer field 1 (events: {[name for _, name in renamed]})")
    print("screen reader: every field named, the answer fields renamed with their questions")
    focus_road(window)


def focus_name(node):
    try:
        return f'{node.getRoleName()} "{node.name}"'
    except Exception:  # gone meanwhile
        return "a control that is gone"


def in_window(node, window):
    """Whether node lies in the main window (not in a dialog)."""
    try:
        while node is not None:
            if node == window:
                return True
            node = node.parent
    except Exception:
        return False
    return False


def key(*keys):
    """Keys as a person types them, through the X server: where they land is
    where the program has put the keyboard."""
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", "--", text], check=True)


def focus_road(window):
    """Each change of screen, and each return from a dialog, gives one focus
    event in the main window, on the control where the keyboard lands: a
    reader speaks every focus event, so a stop on the way is a false one."""

    def settle(what, expected, seconds=2, after_dialog=False):
        """The main window's focus events since the last step once they have
        come to rest; fails unless they are exactly the expected one. As the
        window is active again after a dialog, AT-SPI at times sends no focus
        event for a control it has never shown before (a reader then reads
        the focus off the window it is told was activated): none is no false
        stop there."""
        end = time.monotonic() + 20
        while time.monotonic() < end:
            pump(0.2)
            seen = [name for source, name in focused if in_window(source, window)]
            if seen and seen[-1] == expected or after_dialog and time.monotonic() > end - 15:
                break
        pump(seconds)
        seen = [name for source, name in focused if in_window(source, window)]
        print(f"{what}: {len(seen)} focus event(s): {', '.join(seen) or 'none'}")
        if seen != [expected] and not (after_dialog and not seen):
            elsewhere = [name for source, name in focused if not in_window(source, window)]
            stops.append(f"{what}: {seen}, not [{expected}] (elsewhere: {elsewhere})")
        focused.clear()

    stops = []
    focused.clear()
    press(window, "Andere Umfrage bearbeiten")
    settle("other survey", 'radio button "beliebigen Fragebogen digitalisieren"')
    key("Return")
    settle("welcome, Return", 'text "Frage 1:"')
    type_text("Klasse")
    press(window, "weiter")
    settle('text questions, "weiter"', 'text "Frage 1:"')
    press(window, "weiter")
    settle('yes/no questions, "weiter"', 'push button "Dateinamen festlegen"')
    key("Tab")
    settle("storage, Tab", 'push button "Eingabe fortsetzen"')
    key("Return")
    dialog = until("save dialog", lambda: find(app, pyatspi.ROLE_DIALOG))
    pump(1)
    type_text(f"{folder}/Alt1.txt")
    key("Return")
    until("end of the save dialog", lambda: find(app, pyatspi.ROLE_DIALOG) is None)
    settle("save dialog confirmed", 'text "Höchster Index:"', after_dialog=True)
    key("Return")
    until("error box", lambda: find(app, pyatspi.ROLE_ALERT) or find(app, pyatspi.ROLE_DIALOG))
    pump(1)
    focused.clear()
    key("Return")
    until("end of the error box", lambda: find(app, pyatspi.ROLE_ALERT) is None and find(app, pyatspi.ROLE_DIALOG) is None)
    settle("error box closed", 'text "Höchster Index:"')
    type_text("1")
    key("Return")
    settle('index, "Fertig stellen"', 'text "Klasse"')
    press(window, "Andere Umfrage bearbeiten")
    settle("other survey from data entry", 'radio button "beliebigen Fragebogen digitalisieren"')
    key("Return")
    settle("welcome, Return", 'text "Frage 1:"')
    type_text("Klasse")
    key("Tab")
    settle("text questions, Tab", 'text "Frage 2:"')
    press(window, "weiter")
    settle('text questions, "weiter"', 'text "Frage 1:"')
    press(window, "weiter")
    settle('yes/no questions, "weiter"', 'push button "Dateinamen festlegen"')
    key("Return")
    until("save dialog", lambda: find(app, pyatspi.ROLE_DIALOG))
    pump(1)
    type_text(f"{folder}/Neu")
    key("Return")
    until("end of the save dialog", lambda: find(app, pyatspi.ROLE_DIALOG) is None)
    settle("new series chosen", 'text "Klasse"', after_dialog=True)
    if stops:
        fail("false focus stops: " + "; ".join(stops))
    print("screen reader: one focus event at each change of screen, where the keyboard lands")


def run():
    try:
        road()
        outcome.append(0)
    except SystemExit as end:
        outcome.append(end.code)
    finally:
        pyatspi.Registry.stop()
    return False


# In AT-SPI's own event loop, as a screen reader runs: only there are the
# names it has read kept.
outcome = []
pyatspi.Registry.registerEventListener(on_rename, "object:property-change:accessible-name")
pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
with open(log, "wb") as output:
    started = subprocess.Popen([program], stdout=output, stderr=subprocess.STDOUT,
                               env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        GLib.idle_add(run)
        pyatspi.Registry.start(gil=False)
    finally:
        started.kill()
        started.wait()
sys.exit(outcome[0] if outcome else 1)
