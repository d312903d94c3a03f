// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Zettlon Auswertung: a series of Zettlon's records counted, cross-tabulated
// and checked in a window.

#include "MainWindow.h"
#include "SaveDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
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
    // Zettlon's icon as the desktop has it installed, else the one the program
    // carries (:/icon/<size>.png), up to the largest size a window manager draws.
    QIcon icon = QIcon::fromTheme(QStringLiteral("org.zettlon.Zettlon"));
    if (icon.isNull())
        for (const QFileInfo& file : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files))
            if (file.baseName().toInt() <= 64)
                icon.addFile(file.filePath());
    QApplication::setWindowIcon(icon);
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
