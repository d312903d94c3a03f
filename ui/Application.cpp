// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include "Design.h"
#include "Failure.h"
#include "Fonts.h"
#include "MainForm.h"
#include "SaveDialog.h"
#include "ScreenFit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>
#include <QTranslator>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <csignal>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

#ifdef ZETTLON_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace zettlon::ui {

namespace {

// The relative luminance and contrast ratio of the web's accessibility
// guidelines (WCAG 2).
double Luminance(const QColor& colour)
{
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The line of a control's outline (a radio ring, a field's frame, a group
// box's frame): the style's own where it stands out from the background
// around it by 3:1, as the accessibility guidelines ask of the parts of a
// control; else the style's own moved towards the text colour, which stands
// out by more, just so far that it does, with room for the shades that
// smooth a curved or half-pixel line.
QColor OutlineColour(const QPalette& palette, const QColor& own)
{
    const QColor background = palette.color(QPalette::Window);
    constexpr double kLeast = 3.5;
    if (Contrast(own, background) >= kLeast)
        return own;
    const QColor text = palette.color(QPalette::WindowText);
    for (int step = 1; step <= 20; ++step) {
        const float t = static_cast<float>(step) / 20.0F;
        const QColor line = QColor::fromRgbF(own.redF() + t * (text.redF() - own.redF()),
                                             own.greenF() + t * (text.greenF() - own.greenF()),
                                             own.blueF() + t * (text.blueF() - own.blueF()));
        if (Contrast(line, background) >= kLeast)
            return line;
    }
    return text;
}

// The colours a control is drawn on: its own, with the background of what
// lies under it where it fills none itself (a radio button on a screen).
QPalette Surroundings(const QStyleOption* option, const QWidget* widget)
{
    QPalette palette = option->palette;
    if (widget && !widget->autoFillBackground() && widget->parentWidget())
        palette.setColor(QPalette::Window, widget->parentWidget()->palette().color(QPalette::Window));
    return palette;
}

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
        if (element == CE_RadioButton && button && !FOwnGroupBoxes && (button->state & State_Enabled)) {
            // Windows' own style: a ring that stands out from the background.
            QProxyStyle::drawControl(element, option, painter, widget);
            const QColor own = option->palette.color(QPalette::Dark);
            if (OutlineColour(Surroundings(option, widget), own) != own) {
                // Whole pixels, as Windows draws its rings.
                painter->save();
                painter->setPen(OutlineColour(Surroundings(option, widget), own));
                painter->setBrush(Qt::NoBrush);
                painter->drawEllipse(subElementRect(SE_RadioButtonIndicator, button, widget).adjusted(0, 0, -1, -1));
                painter->restore();
            }
            return;
        }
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

    // Over Fusion, whose outlines are lighter than the accessibility
    // guidelines' 3:1 on most backgrounds, rings and field frames are drawn
    // again in a line that stands out by that much (Fusion's own geometry).
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool focused = (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
        if (!(option->state & State_Enabled))
            return;
        if (!FOwnGroupBoxes) {
            // Windows' own style: its sunken edges are of the grey of the
            // screens; where its darkest edge stands out too little, a line
            // that does goes round the ring or the field.
            const QColor own = option->palette.color(QPalette::Shadow);
            if (element == PE_FrameLineEdit && OutlineColour(Surroundings(option, widget), own) != own) {
                painter->save();
                painter->setPen(OutlineColour(Surroundings(option, widget), own));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
                painter->restore();
            }
            return;
        }
        if (element == PE_IndicatorRadioButton && !focused) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            const QPointF centre = QPointF(option->rect.center()) + QPointF(1, 1);
            const qreal radius = (option->rect.width() + (option->rect.width() + 1) % 2) / 2.0 - 1;
            painter->setPen(
                OutlineColour(Surroundings(option, widget), option->palette.color(QPalette::Window).darker(150)));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(centre, radius, radius);
            painter->restore();
        } else if (element == PE_FrameLineEdit) {
            // A focused field's frame keeps the highlight's hue.
            const QColor own = option->state & State_HasFocus ? option->palette.color(QPalette::Highlight).darker(125)
                                                              : option->palette.color(QPalette::Window).darker(140);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->translate(0.5, 0.5);
            painter->setPen(OutlineColour(Surroundings(option, widget), own));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(option->rect.adjusted(0, 0, -1, -1), 2, 2);
            painter->restore();
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control == CC_GroupBox && box && !FOwnGroupBoxes && (box->subControls & SC_GroupBoxFrame)) {
            // Windows' own style: its etched frame with a line that stands
            // out from the background on its outer edge.
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            const QColor own = option->palette.color(QPalette::Dark);
            if (OutlineColour(Surroundings(option, widget), own) != own) {
                const QRect frame = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
                painter->save();
                painter->setPen(OutlineColour(Surroundings(option, widget), own));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(frame.adjusted(0, 0, -1, -1));
                painter->restore();
            }
            return;
        }
        if (!FOwnGroupBoxes || control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->save();
        const QRect frame = box->rect.adjusted(0, box->fontMetrics.height() / 2, -1, -1);
        painter->setPen(box->palette.color(QPalette::Light));
        painter->drawRect(frame.adjusted(1, 1, 0, 0));
        painter->setPen(OutlineColour(Surroundings(box, widget), box->palette.color(QPalette::Mid)));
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

// The largest size of the windows' icon. Window managers draw it in title
// bars and task bars; larger icons come from the icon theme, with the desktop
// entry. Every size is decoded at the start and handed to the window manager
// before the window is shown, the 128 and 256 pixels alone nine tenths of
// the pixels.
constexpr int kLargestWindowIcon = 64;

// The program's icon at the sizes the program carries (:/icon/<size>.png) up
// to the largest a window needs, decoded.
std::vector<QImage> ReadProgramIcon()
{
    std::vector<QImage> pictures;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files))
        if (file.baseName().toInt() <= kLargestWindowIcon) {
            // Read as the PNG it is: asked to find out the format, the reader
            // would ask every image format plugin first.
            QImageReader reader(file.filePath(), "png");
            reader.setAutoDetectImageFormat(false);
            pictures.push_back(reader.read());
        }
    return pictures;
}

void SetProgramIcon(const std::vector<QImage>& pictures)
{
    QIcon icon;
    for (const QImage& picture : pictures)
        icon.addPixmap(QPixmap::fromImage(picture));
    QApplication::setWindowIcon(icon);
}

} // namespace

TFontconfigAhead::TFontconfigAhead()
{
#ifdef ZETTLON_FONTCONFIG
    if (qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID"))
        return;
    std::setlocale(LC_ALL, "");
    try {
        FReading = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: fontconfig is read when the faces ask for it.
    }
#endif
}

TFontconfigAhead::~TFontconfigAhead()
{
    Wait();
}

void TFontconfigAhead::Wait()
{
    if (FReading.joinable())
        FReading.join();
}

void SetProgramIcon()
{
    SetProgramIcon(ReadProgramIcon());
}

TProgram::TProgram(int& argc, char** argv)
{
    PrepareEnvironment();
    TFontconfigAhead fontconfig;
    FApplication = std::make_unique<QApplication>(argc, argv);
    fontconfig.Wait();
    PrepareApplication(*FApplication);
    // The screen the window starts on.
    QScreen* start = QGuiApplication::screenAt(kWindowPosition);
    FitScaleToScreen(start ? start : QGuiApplication::primaryScreen());
}

TProgram::~TProgram() = default;

int TProgram::Run()
{
    try {
        // The icon's pictures are decoded beside the window's making.
        std::future<std::vector<QImage>> icon = std::async(std::launch::async, ReadProgramIcon);
        const std::unique_ptr<QWidget> form = MakeMainForm();
        // While a window manager works out the window's frame; before the
        // window is shown, so that its first frame carries the icon.
        SetProgramIcon(icon.get());
        form->show();
        return FApplication->exec();
    } catch (...) {
        ShowFailure(CurrentFailureMessage());
        return 1;
    }
}

} // namespace zettlon::ui
