#include "Application.h"

#include "Fonts.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <csignal>

namespace zettlon::ui {

namespace {

// Fusion with the check and radio marks of the design, 13 pixels and 4
// pixels to their caption, so that captions measured for them fit; and group
// boxes as designed, an etched frame with the caption set into its top edge.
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

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->save();
        const QRect frame = box->rect.adjusted(0, box->fontMetrics.height() / 2, -1, -1);
        painter->setPen(box->palette.color(QPalette::Light));
        painter->drawRect(frame.adjusted(1, 1, 0, 0));
        painter->setPen(box->palette.color(QPalette::Mid));
        painter->drawRect(frame.adjusted(0, 0, -1, -1));
        if (!box->text.isEmpty()) {
            const QRect title(box->rect.left() + 8, box->rect.top(),
                              box->fontMetrics.horizontalAdvance(QString(box->text).replace(QStringLiteral("&&"),
                                                                                              QStringLiteral("&"))) + 4,
                              box->fontMetrics.height());
            painter->fillRect(title, box->palette.window());
            drawItemText(painter, title.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                         box->palette, box->state & State_Enabled, box->text, QPalette::WindowText);
        }
        painter->restore();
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
