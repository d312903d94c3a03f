#include "Application.h"

#include "Fonts.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <csignal>

namespace zettlon::ui {

namespace {

// Fusion with the check and radio marks of the design: 13 pixels and 4
// pixels to their caption, so that captions measured for them fit.
class TDesignStyle : public QProxyStyle {
public:
    TDesignStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return 13;
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return 4;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

void PrepareApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Zettlon"));
    QApplication::setDesktopFileName(QStringLiteral("zettlon"));
#ifndef _WIN32
    // Past a file size limit a write fails and is reported; the program goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    // One look on every Linux desktop.
    QApplication::setStyle(new TDesignStyle);
#endif
    // The user interface is German, Qt's own dialogs included.
    auto* translator = new QTranslator(&app);
    const QStringList folders = {QApplication::applicationDirPath() + QStringLiteral("/translations"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders)
        if (translator->load(QStringLiteral("qtbase_de"), folder)) {
            QApplication::installTranslator(translator);
            break;
        }
    LoadDesignFaces();
}

} // namespace zettlon::ui
