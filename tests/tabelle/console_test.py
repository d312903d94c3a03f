#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""zettlon-tabelle.exe writing its table to a Windows console.

Runs the Windows program under wine with a pseudo-terminal as its standard
output, which wine gives the program as a console, and checks what the
console shows: the table without a byte-order mark, control characters as
their symbols. The same program into a pipe writes the mark and the bytes.

    console_test.py WINE_RUN PROGRAM
"""
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import tty

FIRST = "Die Auflistung der Daten beginnt."
LAST = "Die Auflistung der Daten ist beendet."


def record(answers):
    lines = [FIRST] + [f"{q} = {a}" for q, a in answers] + ["", LAST]
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def on_console(command):
    """What the program shows on a console, without the terminal's own
    control sequences (wine hides and shows the cursor around it)."""
    master, slave = pty.openpty()
    tty.setraw(slave)
    run = subprocess.Popen(command, stdout=slave, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
    os.close(slave)
    shown = b""
    while True:
        try:
            piece = os.read(master, 4096)
        except OSError:
            break
        if not piece:
            break
        shown += piece
    os.close(master)
    err = run.stderr.read()
    run.wait(timeout=120)
    return run.returncode, re.sub(rb"\x1b\[\?25[lh]", b"", shown).decode("utf-8"), err


def main():
    wine, program = sys.argv[1:3]
    top = tempfile.mkdtemp(prefix="zettlon-konsole-")
    failures = []
    try:
        folder = os.path.join(top, "Umfrage Ελληνικά")
        os.mkdir(folder)
        with open(os.path.join(folder, "Ergebniss1.txt"), "wb") as f:
            f.write(record([("Klasse", "9b"), ("Bemerkung", "a\rb\x1b[2J"), ("Tab", "1\t2")]))
        with open(os.path.join(folder, "Ergebniss2.txt"), "wb") as f:
            f.write(record([("Klasse", "10ä")]))
        base = "Z:" + os.path.join(folder, "Ergebniss").replace("/", "\\")
        status, shown, err = on_console([wine, program, base])
        expected = "Nummer;Klasse;Bemerkung;Tab\r\n1;9b;a␍b␛[2J;1␉2\r\n2;10ä;;\r\n"
        if (status, shown, err) != (0, expected, b""):
            failures.append(f"console: {(status, shown, err)!r} != {(0, expected, b'')!r}")
        piped = subprocess.run([wine, program, base], capture_output=True, timeout=120)
        expected = "\ufeffNummer;Klasse;Bemerkung;Tab\r\n1;9b;\"a\rb\x1b[2J\";1\t2\r\n2;10ä;;\r\n".encode("utf-8")
        if (piped.returncode, piped.stdout) != (0, expected):
            failures.append(f"pipe: {(piped.returncode, piped.stdout)!r} != {(0, expected)!r}")
    finally:
        shutil.rmtree(top)
    for f in failures:
        print("FAILED:", f)
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
