// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Tool.h"

#include "Compare.h"
#include "Report.h"
#include "Series.h"
#include "Table.h"
#ifdef ZETTLON_WORKBOOK
#include "Workbook.h"
#endif

#include <new>
#include <optional>
#include <string_view>

#ifndef ZETTLON_VERSION
// Used when the build defines no ZETTLON_VERSION of its own; "--version" prints it after the
// program's name.
#define ZETTLON_VERSION "0"
#endif

namespace zettlon::tabelle {

namespace {

#ifdef _WIN32
// The help text puts this path in for each %EXAMPLE%, so the sample matches the system's path
// style. The doubled backslashes stand for single ones.
constexpr std::string_view kExample = "C:\\Umfrage\\Ergebniss";
#else
constexpr std::string_view kExample = "/home/lehrer/Umfrage/Ergebniss";
#endif

// Builds the help in two passes over one raw string: first the placeholders become the sample
// path, then the line ends become NewLine. Both "--help" and each wrong call go through here.
std::string Usage()
{
    std::string text = R"(Aufruf:
  zettlon-tabelle [-o DATEI] [--trennzeichen ZEICHEN] SERIE
  zettlon-tabelle --bericht DATEI.html SERIE
  zettlon-tabelle --vergleiche SERIE_A SERIE_B

Liest die Fragebogendateien einer Reihe von Zettlon (SERIE1.txt, SERIE2.txt, ...).
SERIE ist der Grundpfad, wie Zettlon ihn zeigt (z. B. %EXAMPLE%),
oder der beim Anlegen der Reihe gewählte Name (%EXAMPLE%.txt).

  ohne Option            schreibt die Reihe als Tabelle auf die Standardausgabe:
                         CSV, UTF-8, eine Zeile je Fragebogen, eine Spalte je Frage
  -o DATEI               schreibt die Tabelle in die Datei statt dessen;
                         DATEI.xlsx: als Excel-Arbeitsmappe, jede Antwort als Text
  --trennzeichen ZEICHEN trennt die Felder mit ";" (Vorgabe), "," oder "tab"
  --bericht DATEI.html   schreibt einen Bericht über die Reihe als HTML-Seite
  --vergleiche A B       vergleicht zwei Reihen derselben Fragebögen (Doppelerfassung)
                         und nennt jeden Unterschied
  --help                 zeigt diese Hilfe
  --version              zeigt die Version

Rückgabewert: 0 alles in Ordnung; 1 fehlerhafte Fragebogendateien ausgelassen
oder die Reihen unterscheiden sich; 2 falscher Aufruf, keine Fragebogendatei,
eine Datei nicht lesbar oder die Ausgabe nicht schreibbar.
)";
    // Searches from the start again after each replacement, which ends only because kExample
    // itself holds no %EXAMPLE%. The 9 is the placeholder's length and must change with it.
    for (size_t at; (at = text.find("%EXAMPLE%")) != std::string::npos;)
        text.replace(at, 9, kExample);
    // The raw string has plain '\n' line ends, while the rest of the output uses NewLine; copying
    // character by character brings both in line.
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += NewLine;
        else
            out += c;
    }
    return out;
}

// What ReadOptions gathers for RunOptions. An empty optional means "not given", which is how a
// repeated option is noticed and how the defaults are chosen later. Series takes each argument
// that is no option; the number of them is checked only at the end.
struct TOptions {
    std::optional<std::string> Output;
    std::optional<std::string> Report;
    std::optional<char> Separator;
    bool Compare = false;
    std::vector<std::string> Series;
};

// A wrong call: what is wrong, then the usage.
int Wrong(std::string& err, const std::string& what)
{
    err += what;
    err += NewLine;
    err += NewLine;
    err += Usage();
    // Handing back the status lets ReadOptions report and stop in a single return statement.
    return ExitFailed;
}

// Tells by the ending alone, in either case: "Reihe.XLSX" counts, "Reihe.xls" does not, and
// neither does a name under five bytes.
bool IsWorkbook(const std::string& name)
{
    if (name.size() < 5)
        return false;
    std::string end = name.substr(name.size() - 5);
    // Lowers ASCII letters only, whatever the locale; the bytes of other UTF-8 characters stay as
    // they are.
    for (auto& c : end)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return end == ".xlsx";
}

// Reads the options; returns a status when the run ends here.
std::optional<int> ReadOptions(const std::vector<std::string>& arguments, TOptions& options, std::string& out,
                               std::string& err)
{
    // Without this, an empty call would reach the count check below and get the same message
    // there.
    if (arguments.empty())
        return Wrong(err, "Es fehlt die Reihe, die gelesen werden soll.");
    bool optionsEnd = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // A lone "-" and an empty argument are shorter than two bytes and so count as series.
        // After "--" everything does, which allows a series whose name begins with "-".
        if (optionsEnd || a.size() < 2 || a[0] != '-') {
            options.Series.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnd = true;
            continue;
        }
        // Ends the run at once: later arguments are not looked at, but a mistake standing before
        // "--help" has already been reported.
        if (a == "--help" || a == "-h") {
            out += Usage();
            return ExitDone;
        }
        if (a == "--version") {
            out += std::string("zettlon-tabelle ") + ZETTLON_VERSION;
            out += NewLine;
            return ExitDone;
        }
        if (a == "--vergleiche") {
            options.Compare = true;
            continue;
        }
        // Options with a value: "-o DATEI", "-oDATEI", "--bericht DATEI", "--bericht=DATEI".
        std::string name = a, value;
        bool hasValue = false;
        if (a.rfind("--", 0) == 0) {
            // Splits at the first "=", so a file name may hold further ones: "--bericht=a=b.html"
            // gives "a=b.html". An empty value, as in "--bericht=", still counts as given and is
            // turned down below.
            if (const size_t eq = a.find('='); eq != std::string::npos) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
                hasValue = true;
            }
        } else if (a.size() > 2) {
            // The short form has no "=": "-o=x" names the file "=x".
            name = a.substr(0, 2);
            value = a.substr(2);
            hasValue = true;
        }
        // Compares the name without its value, so "--help=1" ends here as unknown, while the
        // message quotes the whole argument.
        if (name != "-o" && name != "--bericht" && name != "--trennzeichen")
            return Wrong(err, "Unbekannte Option \"" + a + "\".");
        if (!hasValue) {
            if (i + 1 == arguments.size())
                return Wrong(err, "Die Option \"" + name + "\" braucht einen Wert.");
            // Takes the next argument whatever it looks like and steps over it: "-o --bericht"
            // writes to a file named "--bericht".
            value = arguments[++i];
        }
        // A second mention is an error even with the same value, so no earlier choice is silently
        // replaced.
        if ((name == "-o" && options.Output) || (name == "--bericht" && options.Report) ||
            (name == "--trennzeichen" && options.Separator))
            return Wrong(err, "Die Option \"" + name + "\" steht zweimal da.");
        if (name == "-o") {
            options.Output = value;
        } else if (name == "--bericht") {
            options.Report = value;
        } else if (value == ";" || value == ",") {
            options.Separator = value[0];
        } else if (value == "tab" || value == "\t") {
            options.Separator = '\t';
        } else {
            // Only "--trennzeichen" gets this far, since the branches above take the other two
            // names. An empty separator ends here too.
            return Wrong(err,
                         "Das Trennzeichen \"" + value + "\" gibt es nicht; möglich sind \";\", \",\" und \"tab\".");
        }
        if (name != "--trennzeichen" && value.empty())
            return Wrong(err, "Die Option \"" + name + "\" braucht einen Dateinamen.");
    }
    // The combinations are checked after the loop, so the order in which the options stand makes
    // no difference.
    if (options.Compare && (options.Output || options.Report || options.Separator))
        return Wrong(err, "\"--vergleiche\" steht nur mit den zwei Reihen da.");
    if (options.Output && options.Separator && IsWorkbook(*options.Output))
        return Wrong(err, "Eine Arbeitsmappe (.xlsx) hat kein Trennzeichen; \"--trennzeichen\" passt nicht dazu.");
    if (options.Report && (options.Output || options.Separator))
        return Wrong(err, "\"--bericht\" schreibt keine Tabelle; \"-o\" und \"--trennzeichen\" passen nicht dazu.");
    const size_t wanted = options.Compare ? 2 : 1;
    if (options.Series.size() != wanted) {
        if (options.Compare)
            return Wrong(err, "\"--vergleiche\" braucht genau zwei Reihen.");
        return Wrong(err, options.Series.empty() ? "Es fehlt die Reihe, die gelesen werden soll."
                                                 : "Es kann nur eine Reihe gelesen werden.");
    }
    // No status means the options are complete and RunOptions may rely on them: two series with
    // Compare, otherwise exactly one, and no clashing outputs.
    return std::nullopt;
}

// The file written as the library writes it, its failure told in err.
template <typename Content>
bool WriteFile(const std::string& file, const Content& bytes, const TSeries& series, std::string& err)
{
    std::string error;
    if (WriteOutput(FromUtf8(file), bytes, series, error))
        return true;
    err += error;
    err += NewLine;
    return false;
}

// "1 Fragebogen", "2 Fragebögen".
std::string Questionnaires(int n)
{
    return std::to_string(n) + (n == 1 ? " Fragebogen" : " Fragebögen");
}

int RunOptions(const TOptions& options, const TWrite& output, std::string& err, bool outputIsTerminal)
{
    // Both series of a comparison are loaded with this one object, and its column order then
    // serves for both.
    TQuestions questions;
    std::string error;
    if (options.Compare) {
        TSeries a, b;
        // When the first series fails, the second is not read.
        if (!LoadSeries(options.Series[0], "fehlt im Vergleich", questions, a, err, error) ||
            !LoadSeries(options.Series[1], "fehlt im Vergleich", questions, b, err, error)) {
            err += error;
            err += NewLine;
            return ExitFailed;
        }
        const auto comparison = CompareSeries(a, b, questions, questions.ColumnOrder());
        const auto differences = comparison.Differences.size();
        // Equal series leave standard output empty; the summary goes to err in either case.
        if (differences > 0 && !output(DifferenceLines(comparison)))
            return ExitFailed;
        const bool faulty = !a.Faulty.empty() || !b.Faulty.empty();
        if (differences == 0 && !faulty)
            err += "Die Reihen stimmen überein: " + Questionnaires(comparison.Compared) + " verglichen.";
        else
            err += Questionnaires(comparison.Compared) + " verglichen, " + std::to_string(differences) +
                   (differences == 1 ? " Unterschied" : " Unterschiede") +
                   (faulty ? ", fehlerhafte Dateien ausgelassen." : ".");
        err += NewLine;
        // Faulty files alone are enough for ExitFaulty, even when the compared records show no
        // difference.
        return differences == 0 && !faulty ? ExitDone : ExitFaulty;
    }

    TSeries series;
    if (!LoadSeries(options.Series[0], options.Report ? "fehlt im Bericht" : "fehlt in der Tabelle", questions, series,
                    err, error)) {
        err += error;
        err += NewLine;
        return ExitFailed;
    }
    const auto columns = questions.ColumnOrder();
    // Settled before anything is written; each output below returns it on success and ExitFailed
    // otherwise.
    const int status = series.Faulty.empty() ? ExitDone : ExitFaulty;
    if (options.Report)
        return WriteFile(*options.Report, HtmlReport(series, questions, columns), series, err) ? status : ExitFailed;
    if (options.Output && IsWorkbook(*options.Output)) {
#ifdef ZETTLON_WORKBOOK
        // Checked before the workbook is made, which takes its time.
        if (IsRecordOf(FromUtf8(*options.Output), series))
            return WriteFile(*options.Output, std::string_view(), series, err) ? status : ExitFailed;
        std::string workbook, why;
        // A path ending in a separator has no file name, so the folder's name is taken: "/a/b/"
        // gives "b".
        const fs::path base =
            series.Base.has_filename() ? series.Base.filename() : series.Base.parent_path().filename();
        if (!XlsxWorkbook(questions, columns, series.Records, SheetName(Shown(base)), workbook, why)) {
            err += why;
            err += NewLine;
            return ExitFailed;
        }
        return WriteFile(*options.Output, workbook, series, err) ? status : ExitFailed;
#else
        err += "Diese Ausgabe von zettlon-tabelle schreibt keine Arbeitsmappe (.xlsx); als CSV-Datei geht es.";
        err += NewLine;
        return ExitFailed;
#endif
    }
    TCsvForm form;
    form.Separator = options.Separator.value_or(';');
    // The lambda refers to form and the series instead of copying them, so these must stay
    // unchanged until WriteFile has returned.
    if (options.Output) {
        // A long table is made while the file takes what was made before.
        const platform::TContent table = platform::MadeAhead(
            [&](const platform::TPiece& piece) { WriteCsvTable(questions, columns, series.Records, form, piece); });
        return WriteFile(*options.Output, table, series, err) ? status : ExitFailed;
    }
    // A person reading the table in a terminal sees neither the byte-order
    // mark nor what control characters would do there.
    form.ByteOrderMark = !outputIsTerminal;
    form.Visible = outputIsTerminal;
    return WriteCsvTable(questions, columns, series.Records, form, output) ? status : ExitFailed;
}

} // namespace

// Options first, then the work: ReadOptions either settles the run or fills options for
// RunOptions.
int Run(const std::vector<std::string>& arguments, const TWrite& output, std::string& err, bool outputIsTerminal)
{
    TOptions options;
    std::string text;
    // Only help and version fill text. A wrong call leaves it empty, so output is not called and
    // the status stands.
    if (const auto status = ReadOptions(arguments, options, text, err))
        return text.empty() || output(text) ? *status : ExitFailed;
    // Running out of memory while reading or writing becomes a message and a status instead of
    // ending the program.
    try {
        return RunOptions(options, output, err, outputIsTerminal);
    } catch (const std::bad_alloc&) {
        err += "Der Arbeitsspeicher reicht nicht aus, um die Reihe zu lesen.";
        err += NewLine;
        return ExitFailed;
    }
}

// Collects the pieces by appending, so what out held before stays in front. Its writer reports
// success each time.
int Run(const std::vector<std::string>& arguments, std::string& out, std::string& err, bool outputIsTerminal)
{
    return Run(
        arguments,
        [&out](std::string_view piece) {
            out += piece;
            return true;
        },
        err, outputIsTerminal);
}

} // namespace zettlon::tabelle
