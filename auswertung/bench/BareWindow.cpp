// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The limit beside the evaluation window's start: a bare main window with an
// empty table view in it, of the window's size and title, and nothing else.

#include <QApplication>
#include <QMainWindow>
#include <QTableView>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zettlon Auswertung"));
    window.setCentralWidget(new QTableView);
    window.resize(window.fontMetrics().averageCharWidth() * 140, window.fontMetrics().height() * 45);
    window.show();
    return QApplication::exec();
}
