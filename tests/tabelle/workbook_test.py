#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The workbook of zettlon-tabelle read back as spreadsheets read it.

Writes a series of record files (Windows-1252) whose answers a spreadsheet
would otherwise turn into formulas, numbers and dates, has the program write
it as a workbook, and reads every cell back twice: with openpyxl (its type and
value, the header row bold and frozen, the sheet's name, the column widths)
and through LibreOffice Calc, which converts the workbook to CSV headless.

    workbook_test.py [--wine WINE_RUN] PROGRAM
"""
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile

import openpyxl

FIRST = "Die Auflistung der Daten beginnt."
LAST = "Die Auflistung der Daten ist beendet."
failures = []


def equal(actual, expected, what):
    if actual != expected:
        failures.append(f"{what}: {actual!r} != {expected!r}")


def record(answers):
    lines = [FIRST] + [f"{q} = {a}" for q, a in answers] + ["", LAST]
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def unescape(text):
    """A workbook's text as a spreadsheet shows it: _xHHHH_ is the character HHHH."""
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


ANSWERS = {
    1: [("Klasse", "9b"), ("Formel", "=1+1"), ("Nummer im Heft", "007"), ("Note", "1,5"), ("Datum", "01.02.2024"),
        ("Bemerkung", "Größe € „gut“ – sehr")],
    2: [("Klasse", "10a"), ("Formel", "+49 30 1234"), ("Nummer im Heft", "1e5"), ("Note", "-3"),
        ("Datum", "2024-02-01"), ("Bemerkung", "  vorn und hinten  ")],
    4: [("Klasse", "TRUE"), ("Formel", "@SUMME(A1)"), ("Note", "50%"), ("Bemerkung", "a\rb\tc _x000D_ Ende")],
    5: [("Klasse", "9b"), ("Zufrieden?", "Ja")],
}


def native(path, wine):
    return "Z:" + path.replace("/", "\\") if wine else path


def main():
    args = sys.argv[1:]
    wine = None
    if args[:1] == ["--wine"]:
        wine, args = args[1], args[2:]
    command = [wine, args[0]] if wine else [args[0]]
    top = tempfile.mkdtemp(prefix="zettlon-workbook-")
    try:
        folder = os.path.join(top, "Umfrage Ελληνικά")
        os.mkdir(folder)
        for n, answers in ANSWERS.items():
            with open(os.path.join(folder, f"Lehrer[1]{n}.txt"), "wb") as f:
                f.write(record(answers))
        target = os.path.join(folder, "tabelle.xlsx")
        base = native(os.path.join(folder, "Lehrer[1]"), wine)
        run = subprocess.run(command + ["-o", native(target, wine), base], capture_output=True)
        equal(run.returncode, 0, "exit status")
        equal(run.stderr.decode(), f'Hinweis: In der Reihe "{base}" fehlt der Fragebogen 3.' +
              ("\r\n" if wine else "\n"), "messages")
        questions = ["Klasse", "Formel", "Nummer im Heft", "Note", "Datum", "Bemerkung", "Zufrieden?"]
        expected = [["Nummer"] + questions]
        for n, answers in ANSWERS.items():
            given = dict(answers)
            expected.append([n] + [given.get(q) for q in questions])
        check_openpyxl(target, expected)
        check_calc(target, expected, top)
    finally:
        shutil.rmtree(top)
    for f in failures:
        print("FAILED:", f)
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


def check_openpyxl(target, expected):
    book = openpyxl.load_workbook(target)
    equal(book.sheetnames, ["Lehrer_1_"], "one sheet, named after the series")
    sheet = book.active
    equal(sheet.freeze_panes, "A2", "the header row frozen")
    rows = list(sheet.iter_rows())
    equal(len(rows), len(expected), "rows")
    for r, (row, want) in enumerate(zip(rows, expected)):
        equal(len(row), len(want), f"row {r + 1}: cells")
        for c, (cell, value) in enumerate(zip(row, want)):
            where = f"{cell.coordinate}"
            equal(cell.font.b, r == 0, f"{where}: bold")
            if value is None:
                equal(cell.value, None, f"{where}: empty")
            elif isinstance(value, int):
                equal((cell.data_type, cell.value), ("n", value), f"{where}: number")
            else:
                equal((cell.data_type, unescape(cell.value or "")), ("s", value), f"{where}: text")
            if r > 0 and c > 0 and value is not None:
                equal(cell.number_format, "@", f"{where}: formatted as text")
    widths = {k: d.width for k, d in sheet.column_dimensions.items()}
    for letter, text in zip("BCDEFG", expected[0][1:]):
        longest = max(len(str(row["BCDEFG".index(letter) + 1] or "")) for row in expected)
        width = widths.get(letter, 0)
        if not (min(longest, 60) + 1 <= width <= 62 and width >= 8):
            failures.append(f"column {letter} ({text}): width {width} for texts of {longest} characters")


def check_calc(target, expected, top):
    soffice = shutil.which("soffice")
    if not soffice:
        failures.append("LibreOffice (soffice) missing")
        return
    out = os.path.join(top, "calc")
    profile = "file://" + os.path.join(top, "profile")
    # Comma-separated, every text quoted, UTF-8 (76).
    run = subprocess.run([soffice, f"-env:UserInstallation={profile}", "--headless", "--convert-to",
                          "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false", "--outdir", out,
                          target], capture_output=True, timeout=240)
    equal(run.returncode, 0, f"soffice: {run.stderr.decode(errors='replace')}")
    try:
        with open(os.path.join(out, "tabelle.csv"), newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
    except OSError as e:
        failures.append(f"LibreOffice wrote no CSV: {e}")
        return
    equal(len(rows), len(expected), "Calc: rows")
    for r, (row, want) in enumerate(zip(rows, expected)):
        shown = ["" if v is None else str(v) for v in want]
        equal(row, shown, f"Calc: row {r + 1}")


if __name__ == "__main__":
    sys.exit(main())
