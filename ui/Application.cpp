// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include "Design.h"
#include "Failure.h"
#include "Fonts.h"
#include "SaveDialog.h"
#include "ScreenFit.h"
#include "Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QTranslator>

#include <csignal>

namespace zettlon::ui {

namespace {

// The platform's style with the measures of the design: check and radio
// marks of 13 pixels, 4 pixels from their caption, and push button captions
// that may reach to 1 pixel from the edge, so that captions measured for
// them fit. Over Fusion, group boxes are drawn as designed too: an etched frame
// with the caption set into its top edge.
class TDesignStyle : public QProxyStyle {
public:
    explicit TDesignStyle(const QString& base)
        : QProxyStyle(QStyleFactory::create(base)), FOwnGroupBoxes(base == QLatin1String("Fusion"))
    {
    }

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

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        if (element == SE_PushButtonContents)
            return option->rect.adjusted(1, 1, -1, -1);
        return QProxyStyle::subElementRect(element, option, widget);
    }

    // A push button as Qt's common style draws one, its caption in the
    // contents rectangle above, whatever the base style would take.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButton || !button) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        proxy()->drawControl(CE_PushButtonBevel, button, painter, widget);
        QStyleOptionButton label = *button;
        label.rect = subElementRect(SE_PushButtonContents, button, widget);
        proxy()->drawControl(CE_PushButtonLabel, &label, painter, widget);
        if (button->state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*button);
            focus.rect = proxy()->subElementRect(SE_PushButtonFocusRect, button, widget);
            proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (!FOwnGroupBoxes || control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox)) {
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
                              box->fontMetrics.horizontalAdvance(
                                  QString(box->text).replace(QStringLiteral("&&"), QStringLiteral("&"))) +
                                  4,
                              box->fontMetrics.height());
            painter->fillRect(title, box->palette.window());
            drawItemText(painter, title.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                         box->palette, box->state & State_Enabled, box->text, QPalette::WindowText);
        }
        painter->restore();
    }

private:
    bool FOwnGroupBoxes;
};

// Before the application object exists: on a Windows without the
// "MS Sans Serif" face (wine), text is drawn with FreeType, which can load the
// clone that comes with the program.
void PrepareEnvironment()
{
#ifdef _WIN32
    const bool hasSansSerif = QFileInfo::exists(qEnvironmentVariable("WINDIR") + QStringLiteral("/Fonts/sserife.fon"));
    if (!hasSansSerif && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
#endif
}

// The application object: its title and icon, German for Qt's own dialogs,
// the design faces.
void PrepareApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Zettlon"));
    QApplication::setDesktopFileName(QStringLiteral("org.zettlon.Zettlon"));
#ifdef _WIN32
    const QString base = QStyleFactory::keys().contains(QStringLiteral("windowsvista"), Qt::CaseInsensitive)
                             ? QStringLiteral("windowsvista")
                             : QStringLiteral("Windows");
#else
    // Past a file size limit a write fails and is reported; the program goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    // One look on every Linux desktop.
    const QString base = QStringLiteral("Fusion");
#endif
    QApplication::setStyle(new TDesignStyle(base));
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
    KeepDialogStateToTheRun();
}

// The program's icon at every size the program carries (:/icon/<size>.png).
void SetProgramIcon()
{
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    QApplication::setWindowIcon(icon);
}

// Gives the window its icon once its first frame is drawn: reading the
// icon's pictures would take a tenth of the start, and the first frame does
// not show them.
class TIconAfterFirstFrame : public QObject {
public:
    explicit TIconAfterFirstFrame(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                SetProgramIcon();
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

TProgram::TProgram(int& argc, char** argv)
{
    PrepareEnvironment();
    FApplication = std::make_unique<QApplication>(argc, argv);
    PrepareApplication(*FApplication);
    // The screen the window starts on.
    QScreen* start = QGuiApplication::screenAt(kWindowPosition);
    FitScaleToScreen(start ? start : QGuiApplication::primaryScreen());
}

TProgram::~TProgram() = default;

int TProgram::Run()
{
    try {
        TForm1 form;
        new TIconAfterFirstFrame(&form);
        form.show();
        return FApplication->exec();
    } catch (...) {
        ShowFailure(CurrentFailureMessage());
        return 1;
    }
}

} // namespace zettlon::ui
