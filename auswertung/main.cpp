// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Zettlon Auswertung: a series of Zettlon's records counted, cross-tabulated
// and checked in a window.

#include "Application.h"
#include "MainWindow.h"
#include "SaveDialog.h"

#include <QApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QStyle>
#include <QTranslator>

#include <array>

namespace {

// The system's style, but for the arrows of the menu bar's and the tool bar's
// extension buttons, which they take as they are made: Qt's own pictures,
// read as the PNGs they are. Asked of the style itself, their format is found
// by asking every image format plugin of the system first, which loads them
// all, and the libraries they need, before the window is shown.
class TStyle : public QProxyStyle {
public:
    // Over the style the application chose (the desktop's, -style,
    // QT_STYLE_OVERRIDE).
    explicit TStyle(const QString& base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        QString kind;
        std::array<int, 3> sizes{};
        if (which == SP_ToolBarHorizontalExtensionButton) {
            const bool rtl =
                (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
            kind = rtl ? QStringLiteral("h-rtl") : QStringLiteral("h");
            sizes = {8, 16, 32};
        } else if (which == SP_ToolBarVerticalExtensionButton) {
            kind = QStringLiteral("v");
            sizes = {5, 10, 20};
        } else {
            return QProxyStyle::standardIcon(which, option, widget);
        }
        QIcon icon;
        for (const int size : sizes) {
            QImageReader reader(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-%1-%2.png").arg(kind).arg(size),
                "png");
            reader.setAutoDetectImageFormat(false);
            const QImage picture = reader.read();
            if (!picture.isNull())
                icon.addPixmap(QPixmap::fromImage(picture));
        }
        return icon.isNull() ? QProxyStyle::standardIcon(which, option, widget) : icon;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // Until the window asks for its faces, none of what comes first needs
    // the system's fonts, which are read meanwhile.
    zettlon::ui::TFontconfigAhead fontconfig;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zettlon Auswertung"));
    QApplication::setApplicationVersion(QStringLiteral(ZETTLON_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.zettlon.Auswertung"));
    zettlon::ui::KeepDialogStateToTheRun();
    QApplication::setStyle(new TStyle(QApplication::style()->name()));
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
    fontconfig.Wait();

    zettlon::auswertung::TMainWindow window;
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.OpenSeries(arguments.at(1));
    return QApplication::exec();
}
