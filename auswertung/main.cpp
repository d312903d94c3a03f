// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Zettlon Auswertung: a series of Zettlon's records counted, cross-tabulated
// and checked in a window.

#include "Application.h"
#include "MainWindow.h"
#include "SaveDialog.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zettlon Auswertung"));
    QApplication::setApplicationVersion(QStringLiteral(ZETTLON_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.zettlon.Auswertung"));
    zettlon::ui::KeepDialogStateToTheRun();
    // Zettlon's icon as the window program has it, from the program itself:
    // the same pictures the package installs, without looking through the
    // desktop's icon themes first.
    zettlon::ui::SetProgramIcon();
    // The dialogs Qt brings in German, as the window is.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator translator;
    if (translator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);

    zettlon::auswertung::TMainWindow window;
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.OpenSeries(arguments.at(1));
    return QApplication::exec();
}
