#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The evaluation window as a screen reader reads it, through AT-SPI: the
table's rows and cells, its column headers by their questions, and one table
only as the keyboard moves through it (the frozen "Nummer" column over it is
none of its own); then a series of 100,000 records opened, its progress bar
shown while it is read.

  auswertung_reader.py PROGRAM SERIES_FILE LARGE_SERIES_FILE LOG"""

import faulthandler
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

program, series, large, log = sys.argv[1:5]
faulthandler.dump_traceback_later(280, exit=True)


def pump(seconds):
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


def until(what, probe, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception:  # an accessible gone while it is looked at
            found = None
        if found:
            return found
        pump(0.1)
    fail(f"no {what}")


def walk(node):
    """The node and those below it; a table's cells are read through its
    table interface, as a screen reader does, not one by one."""
    yield node
    if node.getRole() == pyatspi.ROLE_TABLE:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find(root, role, name=None):
    for node in walk(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Zettlon Auswertung":
            return app
    return None


def one_core():
    os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})


def start(file, output, on_one_core=False):
    return subprocess.Popen([program, file], stdout=output, stderr=subprocess.STDOUT,
                            env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                            preexec_fn=one_core if on_one_core else None)


def read_table(output):
    started = start(series, output)
    try:
        app = until("program on the accessibility bus", application, 60)
        table = until('table "Tabelle"', lambda: (lambda t: t if t and t.queryTable().nRows == 3 else None)(
            find(app, pyatspi.ROLE_TABLE, "Tabelle")))
        cells = table.queryTable()
        headers = [cells.getColumnHeader(c).name for c in range(cells.nColumns)]
        print(f"table: {cells.nRows} rows, columns {headers}")
        if headers != ["Nummer", "Klasse", "Wünsche", "Zufrieden?", "alt"]:
            fail(f"column headers {headers}")
        rows = [[cells.getAccessibleAt(r, c).name for c in range(cells.nColumns)] for r in range(cells.nRows)]
        expected = [["1", "9b", "mehr Spaß für Ödön", "Ja", ""], ["2", "10a", "", "Nein", ""],
                    ["3", "", "", "", "3"]]
        if rows != expected:
            fail(f"cells {rows}")
        print("screen reader: the table's rows, cells and column headers read")
        # Down, down, up: the reader follows the current cell, in one table.
        until("the table's focus", lambda: any(name == "Tabelle" for kind, name in met if kind == "focus"))
        subprocess.run(["xdotool", "key", "--delay", "150", "Down", "Down", "Up"], check=True)
        until("the focus on the third row", lambda: any(kind == "focus" and cell == "3" for kind, _, cell in moves))
        pump(1)
        tables = sorted({name for _, name in met})
        print(f"tables met while the cell moved: {tables}; cells focused: {[cell for _, _, cell in moves]}")
        if tables != ["Tabelle"]:
            fail(f"a reader meets the tables {tables}, not the one table")
        if [cell for kind, _, cell in moves if kind == "focus"][-3:] != ["2", "3", "2"]:
            fail(f"the focus moved through {moves}")
        print("screen reader: one table, the focus moving through its cells")
    finally:
        started.kill()
        started.wait()


def read_large(output):
    # On one core, as on a small school computer: on a fast machine with many
    # cores the files just written are read in less than the moment after
    # which the bar shows (0.3 s for 100,000 records on 15 cores; 1 s on one).
    started = start(large, output, on_one_core=True)
    try:
        app = until("program on the accessibility bus", application, 60)
        # The bar shows for a second or so: its event says it, however late it is read.
        until("progress bar while 100,000 records are read", lambda: shown_bars, 60)
        print("the progress bar is shown while the series is read")
        table = until('table "Tabelle"', lambda: find(app, pyatspi.ROLE_TABLE, "Tabelle"))
        until("100,000 rows", lambda: table.queryTable().nRows == 100000, 120)
        # The status as it is now, not as a cache kept it from before the reading.
        app.setCacheMask(pyatspi.cache(0))
        status = until("the status of 100,000 records", lambda: next(
            (n for n in walk(app) if n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith("100000 Fragebögen")),
            None), 30)
        print(f"status: {status.name}")
    finally:
        started.kill()
        started.wait()


def run():
    try:
        with open(log, "wb") as output:
            read_table(output)
            read_large(output)
        outcome.append(0)
    except SystemExit as end:
        outcome.append(end.code)
    finally:
        pyatspi.Registry.stop()
    return False


def on_showing(event):
    try:
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_PROGRESS_BAR and event.source.name == "Lesen":
            shown_bars.append(event.source)
    except Exception:  # gone already
        pass


def on_table(event):
    """Every table an event comes from, itself or through one of its cells:
    (kind, table name); and the cells that took the focus in the table."""
    try:
        source = event.source
        table = source if source.getRole() == pyatspi.ROLE_TABLE else source.parent
        if table is None or table.getRole() != pyatspi.ROLE_TABLE:
            return
        kind = "focus" if event.type.startswith("focus") else event.type
        if event.type.startswith("object:state-changed:showing") and not event.detail1:
            return
        met.append((kind, table.name))
        if table is not source and kind == "focus":
            moves.append((kind, table.name, source.name))
    except Exception:  # gone already
        pass


shown_bars = []
met = []
moves = []
outcome = []
pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
pyatspi.Registry.registerEventListener(on_table, "focus:", "object:state-changed:showing",
                                       "object:state-changed:selected")
GLib.idle_add(run)
pyatspi.Registry.start(gil=False)
sys.exit(outcome[0] if outcome else 1)
