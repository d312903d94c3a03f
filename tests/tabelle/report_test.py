#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The report of zettlon-tabelle read as a browser reads it.

Writes a series of record files (Windows-1252) into a folder with a Greek and
Cyrillic name, has the program write the report, parses the page with
html.parser and checks that it is self-contained, prints on A4, and shows
every count, percentage and text of the records exactly, escaped.

    report_test.py [--wine WINE_RUN] PROGRAM
"""
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
from collections import Counter
from decimal import ROUND_HALF_UP, Decimal

FIRST = "Die Auflistung der Daten beginnt."
LAST = "Die Auflistung der Daten ist beendet."
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def equal(actual, expected, what):
    return check(actual == expected, f"{what}: {actual!r} != {expected!r}")


def record(answers):
    lines = [FIRST] + [f"{q} = {a}" for q, a in answers] + ["", LAST]
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def percent(count, total):
    value = (Decimal(count) * 100 / Decimal(total)).quantize(Decimal("0.1"), rounding=ROUND_HALF_UP)
    return f"{value}".replace(".", ",") + "\u00a0%"


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children = tag, dict(attrs), parent, []

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def all(self, tag=None, cls=None):
        for c in self.children:
            if isinstance(c, Node):
                if (tag is None or c.tag == tag) and (cls is None or cls in c.attrs.get("class", "").split()):
                    yield c
                yield from c.all(tag, cls)

    def kids(self, tag=None):
        return [c for c in self.children if isinstance(c, Node) and (tag is None or c.tag == tag)]


VOID = {"meta", "rect", "br", "img", "link", "input"}


class Tree(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", [], None)
        self.at = self.root
        self.doctype = None

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in VOID:
            self.at = node

    def handle_startendtag(self, tag, attrs):
        self.at.children.append(Node(tag, attrs, self.at))

    def handle_endtag(self, tag):
        check(self.at.tag == tag, f"end tag </{tag}> closes <{self.at.tag}>")
        if self.at.parent is not None:
            self.at = self.at.parent

    def handle_data(self, data):
        self.at.children.append(data)


def native(path, wine):
    return "Z:" + path.replace("/", "\\") if wine else path


def main():
    args = sys.argv[1:]
    wine = None
    if args[:1] == ["--wine"]:
        wine, args = args[1], args[2:]
    program = args[0]
    command = [wine, program] if wine else [program]

    top = tempfile.mkdtemp(prefix="zettlon-bericht-")
    folder = os.path.join(top, "Umfrage Ελληνικά Опрос")
    os.mkdir(folder)
    try:
        run(command, folder, wine)
    finally:
        shutil.rmtree(top, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    print(f"report: {len(failures)} failed checks" if failures else "report: all checks passed")
    return 1 if failures else 0


def run(command, folder, wine):
    total = 37
    nasty = ["<b>fett</b>", "&amp;", "\"Zitat\" & 'Apostroph'", "<script>alert(1)</script>",
             "</td></tr></table><h1>x", "&lt;schon maskiert&gt;", "€ Ödön Spaß", "", "  ", "a  b",
             "<!-- Kommentar -->", "]]>", "Tab\tund\x07Klingel", "Zeile\rmit CR"]
    questions = ["Klasse", "Zufrieden?", "Note <i>&</i>?", "Bemerkung", "Alle?"]
    records = {}
    for n in range(1, total + 1):
        answers = []
        # 26 distinct classes: "10a" met first but less often than "9b", then
        # "10b", then 23 classes once each, whose ties keep the order met.
        klasse = "10a" if n == 1 or 10 <= n <= 12 else "9b" if n < 10 else "10b" if n < 15 else f"K{n}"
        answers.append(("Klasse", klasse))
        if n % 5 != 0:
            answers.append(("Zufrieden?", "Ja" if n % 3 else "Nein"))
        if n % 4 != 0:
            answers.append(("Note <i>&</i>?", str(1 + n % 3)))
        if n <= len(nasty):
            answers.append(("Bemerkung", nasty[n - 1]))
        answers.append(("Alle?", "Nein" if n == 1 else "Ja"))
        records[n + (1 if n > 20 else 0)] = answers  # number 21 is missing: a gap
    faulty = 40
    for n, answers in records.items():
        with open(os.path.join(folder, f"Ergebniss{n}.txt"), "wb") as f:
            f.write(record(answers))
    with open(os.path.join(folder, f"Ergebniss{faulty}.txt"), "wb") as f:
        f.write(record([("Klasse", "7a"), ("Klasse", "7b")]))

    page = os.path.join(folder, "bericht.html")
    base = os.path.join(folder, "Ergebniss")
    done = subprocess.run(command + ["--bericht", native(page, wine), native(base, wine) + ".txt"],
                          capture_output=True)
    equal(done.returncode, 1, "exit status with a faulty record")
    err = done.stderr.decode("utf-8")
    check("fehlt der Fragebogen 21." in err, f"gap noted: {err}")
    check(f"Ergebniss{faulty}.txt, Zeile 3: die Frage \"Klasse\" steht schon in Zeile 2" in err, f"fault: {err}")
    with open(page, "rb") as f:
        raw = f.read().decode("utf-8")

    # Escaped: no text of a record turns into markup.
    for bad in ["<b>", "<script", "<i>", "<!-- Kommentar", "</td></tr></table><h1>"]:
        check(bad not in raw, f"{bad} appears unescaped")
    tree = Tree()
    tree.feed(raw)
    tree.close()
    doc = tree.root
    equal(tree.doctype, "DOCTYPE html", "doctype")

    allowed = {"html", "head", "meta", "title", "style", "body", "header", "h1", "h2", "p", "span", "section",
               "svg", "g", "text", "rect", "table", "thead", "tbody", "tr", "th", "td"}
    for node in doc.all():
        check(node.tag in allowed, f"element <{node.tag}> on the page")
        for name, value in node.attrs.items():
            check(not name.startswith("on"), f"event attribute {name}")
            check(name not in ("src", "href", "xlink:href"), f"reference {name}={value}")
    style = "".join(s.text() for s in doc.all("style"))
    check("@page" in style and re.search(r"@page\s*\{[^}]*size:\s*A4", style), "@page size A4")
    for outside in ["url(", "@import", "@font-face", "http:", "https:"]:
        check(outside not in style, f"style loads from elsewhere: {outside}")
    check(not re.search(r"(src|href)\s*=", raw), "no src or href anywhere")

    root = next(doc.all("html"))
    equal(root.attrs.get("lang"), "de", "page language")
    equal(next(doc.all("meta")).attrs.get("charset"), "utf-8", "charset")
    equal(next(doc.all("h1")).text(), "Ergebniss", "heading: the series' name")
    equal(next(doc.all("span", "anzahl")).text(), f"{total} Fragebögen", "number of records")
    equal(next(doc.all("span", "reihe")).text(), native(base, wine), "the series' base path")
    equal(next(doc.all("p", "fehlerhaft")).text(), f"1 fehlerhafte Datei ist nicht berücksichtigt: Nr. {faulty}",
          "faulty file named")

    answers_of = {q: [dict(a).get(q) for a in records.values()] for q in questions}
    sections = list(doc.all("section"))
    equal([s.kids("h2")[0].text() for s in sections], [f"{i + 1}.{q}" for i, q in enumerate(questions)],
          "one section per question, in column order")
    for section, q in zip(sections, questions):
        given = [a for a in answers_of[q] if a is not None]
        none = total - len(given)
        kinds = section.attrs["class"].split()
        yes_no = set(given) <= {"Ja", "Nein"}
        equal("janein" in kinds, yes_no, f"{q}: kind")
        if yes_no:
            check_bars(section, q, given.count("Ja"), given.count("Nein"), none, total)
        else:
            check_table(section, q, given, none, total)


def check_bars(section, q, yes, no, none, total):
    svgs = section.kids("svg")
    if not equal(len(svgs), 1, f"{q}: one chart"):
        return
    svg = svgs[0]
    title = svg.kids("title")[0].text()
    equal(title, f"{q}: Ja {yes} ({percent(yes, total)}), Nein {no} ({percent(no, total)}), "
                 f"ohne Antwort {none} ({percent(none, total)})", f"{q}: chart title")
    groups = svg.kids("g")
    equal([g.attrs.get("class") for g in groups], ["ja", "nein", "ohne"], f"{q}: bars")
    for g, (label, count) in zip(groups, [("Ja", yes), ("Nein", no), ("ohne Antwort", none)]):
        texts = [t.text() for t in g.kids("text")]
        equal(texts, [label, f"{count} ({percent(count, total)})"], f"{q}: {label}")
        track, bar = g.kids("rect")
        width = float(bar.attrs["width"])
        check(abs(width - float(track.attrs["width"]) * count / total) < 0.06, f"{q}: {label} bar width {width}")


def check_table(section, q, given, none, total):
    counts = Counter(given)
    met = list(dict.fromkeys(given))
    expected = sorted(met, key=lambda a: (-counts[a], met.index(a)))
    rows = list(section.all("tr"))[1:]
    equal(len(rows), min(20, len(expected)), f"{q}: rows shown")
    for row, answer in zip(rows, expected):
        cells = row.kids("td")
        shown = cells[0].text()
        if answer == "":
            equal((shown, "leer" in cells[0].attrs["class"]), ("(leer)", True), f"{q}: empty answer")
        else:
            # Control characters other than the tab show as U+FFFD.
            equal(shown, re.sub("[\x00-\x08\x0a-\x1f\x7f]", "\ufffd", answer), f"{q}: answer text")
        equal(cells[1].text(), str(counts[answer]), f"{q}: count of {answer!r}")
        equal(cells[2].text(), percent(counts[answer], total), f"{q}: share of {answer!r}")
        bar = cells[3].kids("span")[0].attrs["style"]
        width = float(re.fullmatch(r"width:([0-9.]+)%", bar).group(1))
        check(abs(width - 100 * counts[answer] / counts[expected[0]]) < 0.06, f"{q}: bar of {answer!r}: {bar}")
    more = list(section.all("p", "weitere"))
    if len(expected) > 20:
        rest = expected[20:]
        n = sum(counts[a] for a in rest)
        equal([p.text() for p in more],
              [f"… und {len(rest)} weitere (zusammen {n} {'Fragebogen' if n == 1 else 'Fragebögen'})"],
              f"{q}: the rest")
    else:
        equal(more, [], f"{q}: nothing more")
    without = [p.text() for p in section.all("p", "ohne-antwort")]
    equal(without, [f"ohne Antwort: {none} ({percent(none, total)})"] if none else [], f"{q}: without answer")


if __name__ == "__main__":
    sys.exit(main())
