// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The evaluation window opening a series of 100,000 records, against
// zettlon-tabelle making the same series a table file, in turns (ABBA), and
// the window's memory for the series against the size of its CSV. Not a
// test: it prints its figures.
//   auswertung_bench [FOLDER [COUNT]]
// The series is made in FOLDER (default: a folder in the system's temporary
// folder) once and kept there for later runs.

#include "MainWindow.h"
#include "SeriesModel.h"
#include "Tool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string RecordText(int n)
{
    static const char* classes[] = {"9a", "9b", "9c", "10a", "10b"};
    std::string text = "Die Auflistung der Daten beginnt.\r\n";
    text += std::string("Klasse = ") + classes[n % 5] + "\r\n";
    text += "Name = Sch\xFCler " + std::to_string(n) + "\r\n";
    text += "Alter = " + std::to_string(13 + n % 5) + "\r\n";
    if (n % 3)
        text += std::string("W\xFCnsche = ") + (n % 2 ? "mehr Sport" : "l\xE4ngere Pausen") + "\r\n";
    text += std::string("Zufrieden? = ") + (n % 4 ? "Ja" : "Nein") + "\r\n";
    text += "\r\nDie Auflistung der Daten ist beendet.\r\n";
    return text;
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zettlon-auswertung-bench";
    const int count = argc > 2 ? std::stoi(argv[2]) : 100000;
    fs::create_directories(folder);
    if (!fs::exists(folder / ("R" + std::to_string(count) + ".txt"))) {
        std::printf("making %d records in %s\n", count, folder.string().c_str());
        for (int n = 1; n <= count; ++n)
            std::ofstream(folder / ("R" + std::to_string(n) + ".txt"), std::ios::binary) << RecordText(n);
    }
    const std::string series = (folder / "R").string();
    const fs::path csv = folder.parent_path() / "zettlon-auswertung-bench.csv";

    const auto tabelle = [&] {
        QElapsedTimer clock;
        clock.start();
        std::string out, err;
        zettlon::tabelle::Run({"-o", csv.string(), series}, out, err);
        return clock.nsecsElapsed() / 1e6;
    };
    long before = 0, after = 0;
    const auto window = [&] {
        before = ResidentKiB();
        zettlon::auswertung::TMainWindow shown;
        shown.show();
        QEventLoop loop;
        QObject::connect(&shown, &zettlon::auswertung::TMainWindow::SheetShown, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        shown.OpenSeries(QString::fromStdString(series + "1.txt"));
        loop.exec();
        const double ms = clock.nsecsElapsed() / 1e6;
        after = ResidentKiB();
        if (shown.Model()->rowCount() != count)
            std::printf("only %d rows\n", shown.Model()->rowCount());
        return ms;
    };
    tabelle(); // the files in the cache for both
    std::vector<double> ratios, windows, tables;
    long grown = 0;
    for (int pair = 0; pair < 6; ++pair) {
        double w, t;
        if (pair % 2 == 0) {
            w = window();
            grown = after - before;
            t = tabelle();
        } else {
            t = tabelle();
            w = window();
        }
        windows.push_back(w);
        tables.push_back(t);
        ratios.push_back(w / t);
        std::printf("pair %d: window %.0f ms, zettlon-tabelle %.0f ms\n", pair + 1, w, t);
    }
    const auto csvBytes = static_cast<double>(fs::file_size(csv));
    std::printf("open %d records: window %.0f ms, zettlon-tabelle %.0f ms, ratio %.2f (target <= 1.5: %s)\n", count,
                Median(windows), Median(tables), Median(ratios), Median(ratios) <= 1.5 ? "met" : "MISSED");
    std::printf("memory: the window grew by %.1f MB for a CSV of %.1f MB, ratio %.2f (target <= 3: %s)\n",
                grown / 1024.0, csvBytes / 1e6, grown * 1024.0 / csvBytes,
                grown * 1024.0 / csvBytes <= 3 ? "met" : "MISSED");
    fs::remove(csv);
    return 0;
}
