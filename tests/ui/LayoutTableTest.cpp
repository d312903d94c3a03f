// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a user sees it, control by control: every control of the main
// window and of its seven screens with its caption, place, size, face and
// colour as designed, in one table; and what the program's start prepares
// (its style, German for Qt's own texts, the design faces), as the user sees
// the results of it.
//
// The values are the design's, typed in here, but for the screens' corner, which
// Design.h gives as it gives it to the end-to-end tests; none is read from the
// .ui files.

#include "Design.h"
#include "Window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <optional>

namespace {

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

enum class TKind { Window, Screen, Label, Field, Memo, Box, Radio, Button };

enum class TFace { SansSerif, Arial };

struct TFont {
    TFace face;
    int pixels;
    bool bold = false;
    bool underline = false;
};

// The font of every control unless another is given: "MS Sans Serif",
// 8 point (11 pixels), regular.
constexpr TFont kWindowFont{TFace::SansSerif, 11};

// The fill behind a window's or a screen's controls.
enum class TFill { None, ButtonFace, MedGray };

const QColor kMedGray(160, 160, 164); // clMedGray

constexpr int kTextWide = -1; // a label's width: as wide as its text
constexpr int kNotGiven = -1; // a height the design leaves to the control

struct TControl {
    QString in;   // where it lies: "" (the desktop), "Form1", a screen or a yes/no box
    QString name; // its object name
    TKind kind;
    std::optional<QString> text; // caption, or a field's text at start
    QRect place;                 // left, top (within its parent), width, height
    TFont font = kWindowFont;
    TFill fill = TFill::None;
};

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString Name(const char* stem, int i)
{
    return QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i);
}

class TTable {
public:
    QList<TControl> rows;

    void Window(const QString& name, const char* caption, int left, int top, int width, int height)
    {
        rows << TControl{
            QString(),        name, TKind::Window, U(caption), QRect(left, top, width, height), kWindowFont,
            TFill::ButtonFace};
    }
    void Screen(const QString& name, int width)
    {
        rows << TControl{QStringLiteral("Form1"),
                         name,
                         TKind::Screen,
                         std::nullopt,
                         QRect(kScreenOrigin, QSize(width, 489)),
                         kWindowFont,
                         TFill::MedGray};
    }
    void Label(const QString& in, const QString& name, const QString& text, int left, int top, TFont font = kWindowFont,
               int height = kNotGiven)
    {
        rows << TControl{in, name, TKind::Label, text, QRect(left, top, kTextWide, height), font};
    }
    void Label(const char* in, const char* name, const char* text, int left, int top, TFont font = kWindowFont)
    {
        Label(U(in), U(name), U(text), left, top, font);
    }
    void Field(const QString& in, const QString& name, const char* text, int left, int top, int width = 177,
               int height = 21, TFont font = kWindowFont)
    {
        rows << TControl{in, name, TKind::Field, U(text), QRect(left, top, width, height), font};
    }
    void Memo(const char* name, int left, int top, int width, int height)
    {
        rows << TControl{QStringLiteral("Form1"), U(name), TKind::Memo, QString(), QRect(left, top, width, height)};
    }
    void Box(const QString& name, int left, int top, int width, int height)
    {
        rows << TControl{QStringLiteral("Form1"), name, TKind::Box, QString(), QRect(left, top, width, height)};
    }
    void Radio(const QString& in, const QString& name, const char* text, int left, int top, int width, int height,
               TFont font = kWindowFont)
    {
        rows << TControl{in, name, TKind::Radio, U(text), QRect(left, top, width, height), font};
    }
    void Button(const char* in, const char* name, const char* text, int left, int top, int width = 75)
    {
        rows << TControl{U(in), U(name), TKind::Button, U(text), QRect(left, top, width, 25)};
    }
};

// The main window.
void MainWindow(TTable& t)
{
    t.Window(QStringLiteral("Form1"), "Zettlon", 11, 23, 1007, 703);
    // Text rows of the entry area: label and answer field i at top 72 + 24 (i - 1).
    for (int i = 1; i <= 25; ++i) {
        const int top = 72 + 24 * (i - 1);
        t.Label(QStringLiteral("Form1"), Name("Label", i), QString(), 16, top, kWindowFont, 13);
        t.Field(QStringLiteral("Form1"), Name("Edit", i), "", 176, top, 153, 21);
    }
    // Yes/no boxes: box 1 at top 72, box j from 2 on at 104 + 40 (j - 2), each
    // with "Ja" (radio button 2j - 1) and "Nein" (2j).
    for (int j = 1; j <= 15; ++j) {
        const QString box = Name("GroupBox", j);
        t.Box(box, 360, j == 1 ? 72 : 104 + 40 * (j - 2), 201, 33);
        t.Radio(box, Name("RadioButton", 2 * j - 1), "Ja", 112, 8, 41, 17);
        t.Radio(box, Name("RadioButton", 2 * j), "Nein", 152, 8, 41, 17);
    }
    t.Label("Form1", "Label26", "- - -", 32, 32, {TFace::SansSerif, 15, true});
    t.Field(QStringLiteral("Form1"), QStringLiteral("Edit26"), "", 616, 72, 313, 21);
    t.Field(QStringLiteral("Form1"), QStringLiteral("Edit27"), "1", 936, 72, 41, 21);
    t.Memo("Memo1", 624, 104, 337, 489);
    t.Button("Form1", "Button1", "Fragebogen erstellen", 584, 600, 105);
    t.Button("Form1", "Button3", "Fragebogen speichern", 696, 600, 113);
    t.Button("Form1", "Button4", "nächsten Fragebogen eingeben", 816, 600, 161);
    t.Button("Form1", "Button5", "Automatische Verarbeitung (erstellen, speichern, nächster Bogen)", 584, 632, 393);
    t.Button("Form1", "Button6", "Andere Umfrage bearbeiten", 752, 24, 225);
    t.Screen(QStringLiteral("Frame21"), 585);
    t.Screen(QStringLiteral("Frame31"), 585);
    t.Screen(QStringLiteral("Frame41"), 585);
    t.Screen(QStringLiteral("Frame51"), 589);
    t.Screen(QStringLiteral("Frame61"), 589);
    t.Screen(QStringLiteral("Frame71"), 585);
    t.Screen(QStringLiteral("Frame81"), 593);
}

// The welcome screen.
void WelcomeScreen(TTable& t)
{
    t.Label("Frame41", "Label1", "Willkommen bei Zettlon", 136, 40, {TFace::Arial, 29, true, true});
    t.Label("Frame41", "Label3", "Software zum Digitalisieren von Fragebögen", 184, 80, {TFace::SansSerif, 11, true});
    t.Label("Frame41", "Label2", "Was wollen sie bearbeiten?", 40, 208, {TFace::Arial, 15});
    const QString in = QStringLiteral("Frame41");
    t.Radio(in, QStringLiteral("RadioButton1"), "beliebigen Fragebogen digitalisieren", 80, 248, 265, 17,
            {TFace::Arial, 15});
    t.Radio(in, QStringLiteral("RadioButton2"),
            "Fragebögen der Lehrerumfrage zum Austauschprogramm am Zolt digitalisieren", 80, 280, 473, 17,
            {TFace::Arial, 13});
    t.Radio(in, QStringLiteral("RadioButton3"),
            "Fragebögen der Schülerumfrage zum Lindarisprojekt 2004 am Zolt digitalisieren", 80, 312, 497, 17,
            {TFace::Arial, 13});
    t.Button("Frame41", "Button1", "Weiter", 368, 384);
}

// The two question screens: question i's label and field share a line, in two
// columns of rows 24 apart from top 128.
void TextQuestionScreen(TTable& t)
{
    t.Label("Frame21", "Label29", "Textfragen eingeben", 168, 16, {TFace::SansSerif, 21, true});
    t.Label("Frame21", "Label26",
            "Geben Sie bitte, die in der Umfrage gestellten Fragen, die mit einem Text zu beantworten waren, ", 40, 64);
    t.Label("Frame21", "Label27",
            "ein. Sollten sie weniger als 25 Fragen gestellt haben, lassen sie die nicht benötigten Felder einfach", 40,
            80);
    t.Label("Frame21", "Label28", "leer.", 40, 96);
    const QString in = QStringLiteral("Frame21");
    for (int i = 1; i <= 25; ++i) {
        const bool left = i <= 13;
        const int top = 128 + 24 * (left ? i - 1 : i - 14);
        t.Label(in, Name("Label", i), QStringLiteral("Frage %1:").arg(i), left ? 16 : 280, top);
        // Field 25 lies 2 pixels lower than its label.
        t.Field(in, Name("Edit", i), "", left ? 64 : 328, i == 25 ? 394 : top);
    }
    t.Button("Frame21", "Button1", "weiter", 424, 424);
    t.Button("Frame21", "Button2", "zurück", 336, 424);
}

void YesNoQuestionScreen(TTable& t)
{
    t.Label("Frame31", "Label29", "Ja/Nein-Fragen eingeben", 168, 16, {TFace::SansSerif, 21, true});
    t.Label("Frame31", "Label26",
            "Geben Sie bitte, die in der Umfrage gestellten Fragen, die mit Ja oder Nein zu beantworten waren, ", 40,
            64);
    t.Label("Frame31", "Label27",
            "ein. Sollten sie weniger als 15 Fragen gestellt haben, lassen sie die nicht benötigten Felder einfach", 40,
            80);
    t.Label("Frame31", "Label28", "leer.", 40, 96);
    const QString in = QStringLiteral("Frame31");
    for (int j = 1; j <= 15; ++j) {
        const bool left = j <= 8;
        const int top = 128 + 24 * (left ? j - 1 : j - 9);
        t.Label(in, Name("Label", j), QStringLiteral("Frage %1:").arg(j), left ? 16 : 272, top);
        t.Field(in, Name("Edit", j), "", left ? 64 : 320, top);
    }
    t.Button("Frame31", "Button1", "weiter", 432, 392);
    t.Button("Frame31", "Button2", "zurück", 344, 392);
}

// The teacher and the student info screen: the same texts, their buttons elsewhere.
void InfoScreen(TTable& t, const char* in, int nextLeft, int backLeft, int buttonsTop)
{
    t.Label(in, "Label29", "Info zum Beantworten der Fragen", 160, 8, {TFace::SansSerif, 21, true});
    t.Label(in, "Label26",
            "Sollte in einem Fragebogen zu einer Frage keine Antwort angegeben sein, können sie das entsprechende ", 56,
            56);
    t.Label(in, "Label27", "Eingabefeld einfach leer lassen.", 56, 72);
    t.Button(in, "Button1", "weiter", nextLeft, buttonsTop);
    t.Button(in, "Button2", "zurück", backLeft, buttonsTop);
}

void StorageScreen(TTable& t)
{
    const char* in = "Frame51";
    t.Label(in, "Label1", "Festlegen des Speicherpfades und des Dateinamens", 32, 8, {TFace::Arial, 21, true});
    t.Label(in, "Label2",
            "Damit die Fragbögen später automatisch ausgewertertet werden können, müssen sie alle nach einem "
            "bestimmten",
            16, 80);
    t.Label(in, "Label3", "Schema abgespeichert werden. Dieses Muster sieht wie Folgt aus:", 16, 96);
    t.Label(in, "Label4", "DatenameXX.txt ", 120, 120);
    t.Label(in, "Label5", "Das XX steht für einen fortlaufenden Index.", 16, 144);
    t.Label(in, "Label6",
            "Haben sie bisher noch keine Fragebögen zur aktuellen Umfrag eingegeben, klicken sie bitte auf "
            "\"Dateinamen festlegen\".",
            16, 176);
    t.Label(in, "Label7",
            "Im dann folgenden SpeichernUnterDialog wählen sie den gewünschten speicherpaltz auf der Festplatte und "
            "wählen",
            16, 192);
    t.Label(in, "Label8", "einen Dateinamen. z.B.: Ergebniss.txt", 16, 208);
    t.Label(in, "Label11", "Um Ihre Eingabe zu speicher, klicken sie dann bitte auf \"Speichern\".", 16, 224);
    t.Label(in, "Label14", "Achtung: Aus technischen Gründen, ist der Daateiname \"Com.txt\" leider nicht möglich.", 16,
            248);
    t.Button(in, "Button1", "Dateinamen festlegen", 224, 272, 169);
    t.Label(in, "Label9",
            "Haben Sie bereits einige Fragebögen zur aktuellen Umfrage eingegeben, klicken sie bitte auf \"Eingabe "
            "fortsetzen\".",
            16, 328);
    t.Label(in, "Label10",
            "Im dann folgendne SpeichernUnterDialog wählen sie dann einen Fragebogen aus, den Sie bereits "
            "digitalisiert haben.",
            16, 344);
    t.Label(in, "Label12",
            "Hierbei ist zu beachten, dass dieser Fragebogen einen einstelligen Index haben muss! z.B.: "
            "Ergebniss1.txt",
            16, 360);
    t.Label(in, "Label13", "Um Ihre Auswahl zu bestätigen klicken Sie dann bitte auf \"Speichern\".", 16, 376);
    t.Button(in, "Button2", "Eingabe fortsetzen", 232, 408, 169);
    t.Button(in, "Button3", "zurück", 488, 448);
}

void IndexScreen(TTable& t)
{
    const char* in = "Frame61";
    t.Label(in, "Label1", "Eingabe des aktuellen Index", 160, 40, {TFace::Arial, 21, true});
    t.Label(in, "Label2",
            "Wie bereits erwähnt, müssen die Dateinamen nach dem Schema \"DateinameXX.txt\" aufgebaut sein. Um eine ",
            24, 112);
    t.Label(in, "Label3",
            "problemlose weiterverarbeitung der Daten zu gewährleisten, geben sie bitte den momentan höchsten Index "
            "an.",
            24, 128);
    t.Label(in, "Label4",
            "D.h. geben Sie bitte, den höchsten Wert für XX, der sich im ordner mit den bereits digitalisierten "
            "Fragebögen befindet",
            24, 144);
    t.Label(in, "Label5", "ein. z.B.: Bei Ergebniss32.txt --> 32", 24, 160);
    t.Label(in, "Label6", "Höchster Index:", 224, 224, {TFace::Arial, 15});
    t.Field(U(in), QStringLiteral("Edit1"), "", 344, 216, 41, 24, {TFace::SansSerif, 15});
    t.Button(in, "Button1", "Fertig stellen", 472, 384);
    t.Button(in, "Button2", "zurück", 384, 384);
}

const QList<TControl>& Controls()
{
    static const QList<TControl> rows = [] {
        TTable t;
        MainWindow(t);
        WelcomeScreen(t);
        TextQuestionScreen(t);
        YesNoQuestionScreen(t);
        InfoScreen(t, "Frame71", 464, 376, 408); // teacher info
        InfoScreen(t, "Frame81", 456, 376, 272); // student info
        StorageScreen(t);
        IndexScreen(t);
        return t.rows;
    }();
    return rows;
}

// What the program's start prepares, each as the user meets it.
struct TPrepared {
    const char* what;
    std::function<QString()> seen;
    QString expected;
};

QString WithoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QString StandardButtonText(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(which);
    return WithoutMnemonic(box.button(which)->text());
}

QString Number(int n)
{
    return QString::number(n);
}

const QStyle* BaseStyle()
{
    const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
    return proxy ? proxy->baseStyle() : nullptr;
}

const QList<TPrepared>& Prepared(){
    static const QList<TPrepared> rows = {
        {"application title", [] { return QApplication::applicationName(); }, QStringLiteral("Zettlon")},
        // The design's measures over the platform's own look: Fusion on every
        // Linux desktop, the Windows look on Windows.
        {"style: the design style over the platform's",
         [] { return BaseStyle() ? BaseStyle()->name().toLower() : QStringLiteral("no design style"); },
#ifdef _WIN32
         QStringLiteral("windowsvista")},
#else
         QStringLiteral("fusion")},
#endif
        {"style: radio button mark width",
         [] { return Number(QApplication::style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth)); },
         QStringLiteral("13")},
        {"style: radio button mark height",
         [] { return Number(QApplication::style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight)); },
         QStringLiteral("13")},
        {"style: check box mark width",
         [] { return Number(QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth)); }, QStringLiteral("13")},
        {"style: radio button caption spacing",
         [] { return Number(QApplication::style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing)); },
         QStringLiteral("4")},
        {"German for Qt's own texts: Cancel", [] { return StandardButtonText(QDialogButtonBox::Cancel); },
         QStringLiteral("Abbrechen")},
        {"German for Qt's own texts: Close", [] { return StandardButtonText(QDialogButtonBox::Close); },
         U("Schließen")},
        {"German for Qt's own texts: Save", [] { return StandardButtonText(QDialogButtonBox::Save); },
         QStringLiteral("Speichern")},
        {"design face \"MS Sans Serif\" available",
         [] {
             return QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive)
                        ? QStringLiteral("yes")
                        : QStringLiteral("no");
         },
         QStringLiteral("yes")},
    };
return rows;
} // namespace

// ---------------------------------------------------------------------------
// How a row is checked
// ---------------------------------------------------------------------------

// The face that draws a design face. "MS Sans Serif" comes as a clone of its
// 8 point regular face alone (Debian's fonts-wine; on Windows without the face,
// wine included, the copy the program carries, loaded through FreeType; in
// the Windows tests on the offscreen platform from the build's lib/fonts). Its
// other sizes and weights, and "Arial" where it is missing (Linux, and the
// offscreen platform under wine, which knows only the build's lib/fonts), are
// drawn with Liberation Sans, which has Arial's metrics.
QString ExpectedFamily(const TFont& font)
{
    if (font.face == TFace::SansSerif && font.pixels == 11 && !font.bold)
        return QStringLiteral("MS Sans Serif");
    if (QFontDatabase::families().contains(QStringLiteral("Arial"), Qt::CaseInsensitive))
        return QStringLiteral("Arial");
    return QStringLiteral("Liberation Sans");
}

// The size of the face drawn, as Qt reports it. The "MS Sans Serif" clone is
// a bitmap face with one strike, the 8 point face: 13 pixels from top to
// bottom (ascent 11, descent 2), of which 2 are internal leading, so that its
// character height is the design's 11 pixels. A scalable face is drawn at the
// character height itself.
int DrawnPixels(const TFont& font, const QString& family)
{
    if (!QFontDatabase::isScalable(family))
        return font.pixels == 11 ? 13 : -1;
    return font.pixels;
}

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString ShownText(QWidget* w, TKind kind)
{
    switch (kind) {
    case TKind::Window:
        return w->windowTitle();
    case TKind::Label:
        return qobject_cast<QLabel*>(w)->text();
    case TKind::Field:
        return qobject_cast<QLineEdit*>(w)->text();
    case TKind::Memo:
        return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
    case TKind::Box:
        return qobject_cast<QGroupBox*>(w)->title();
    case TKind::Radio:
    case TKind::Button:
        return qobject_cast<QAbstractButton*>(w)->text();
    case TKind::Screen:
        break;
    }
    return QString();
}

bool IsOfKind(QWidget* w, TKind kind)
{
    switch (kind) {
    case TKind::Window:
        return w->isWindow();
    case TKind::Screen:
        return qobject_cast<QFrame*>(w) && !w->isWindow();
    case TKind::Label:
        return qobject_cast<QLabel*>(w);
    case TKind::Field:
        return qobject_cast<QLineEdit*>(w);
    case TKind::Memo:
        return qobject_cast<QPlainTextEdit*>(w);
    case TKind::Box:
        return qobject_cast<QGroupBox*>(w);
    case TKind::Radio:
        return qobject_cast<QRadioButton*>(w);
    case TKind::Button:
        return qobject_cast<QPushButton*>(w);
    }
    return false;
}

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString ColourName(const QColor& c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

TWizardScreen ScreenOf(const QString& instance)
{
    static const QHash<QString, TWizardScreen> screens = {
        {QStringLiteral("Frame21"), wsTextQuestions}, {QStringLiteral("Frame31"), wsYesNoQuestions},
        {QStringLiteral("Frame41"), wsWelcome},       {QStringLiteral("Frame51"), wsStorage},
        {QStringLiteral("Frame61"), wsIndexEntry},    {QStringLiteral("Frame71"), wsTeacherInfo},
        {QStringLiteral("Frame81"), wsStudentInfo},
    };
    return screens.value(instance, wsWelcome);
}

// The mismatches of one row, each naming the property. Those in the one
// property of a known deviation are kept apart.
class TFindings {
public:
    QStringList list;

    void Fail(const char* property, const QString& detail)
    {
        list << QStringLiteral("%1: %2").arg(QLatin1String(property), detail);
    }
    void Compare(const char* property, const QString& seen, const QString& expected)
    {
        if (seen != expected)
            Fail(property, QStringLiteral("%1, designed %2").arg(seen, expected));
    }
    void Compare(const char* property, int seen, int expected)
    {
        Compare(property, QString::number(seen), QString::number(expected));
    }
};

} // namespace

class LayoutTableTest : public QObject {
    Q_OBJECT

public:
    explicit LayoutTableTest(QWidget* form) : FForm(form) {}

private:
    QWidget* FForm;

    // The container a row names: the main window, a screen or a yes/no box on it.
    QWidget* Container(const QString& in)
    {
        if (in == QLatin1String("Form1"))
            return FForm;
        return FForm->findChild<QWidget*>(in, Qt::FindDirectChildrenOnly);
    }

    // Shows what a user sees when the row's control is in view: the screen it
    // lies in, or the welcome screen of the start for the main window's own.
    void ShowScreenOf(const TControl& c)
    {
        const QString screen = c.kind == TKind::Screen ? c.name : c.in;
        WizardOf(FForm).ShowScreen(ScreenOf(screen));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    QWidget* Find(const TControl& c, TFindings& findings)
    {
        if (c.kind == TKind::Window)
            return FForm->objectName() == c.name ? FForm : nullptr;
        QWidget* in = Container(c.in);
        if (!in) {
            findings.Fail("place", QStringLiteral("no %1 to hold it").arg(c.in));
            return nullptr;
        }
        QWidget* w = in->findChild<QWidget*>(c.name, Qt::FindDirectChildrenOnly);
        if (!w)
            findings.Fail("place", QStringLiteral("no control %1 in %2").arg(c.name, c.in));
        return w;
    }

    void CheckPlace(QWidget* w, const TControl& c, TFindings& f)
    {
        const QRect seen = c.kind == TKind::Window ? w->frameGeometry() : w->geometry();
        f.Compare("left", seen.x(), c.place.x());
        f.Compare("top", seen.y(), c.place.y());
        if (c.place.height() != kNotGiven)
            f.Compare("height", seen.height(), c.place.height());
        if (c.place.width() != kTextWide) {
            f.Compare("width", seen.width(), c.place.width());
            return;
        }
        // As wide as its text: all of it in view, and no more than a pixel
        // of room on either side.
        const int advance = w->fontMetrics().horizontalAdvance(ShownText(w, c.kind));
        if (seen.width() < advance || seen.width() > advance + 2)
            f.Fail("width", QStringLiteral("%1, its text needs %2").arg(seen.width()).arg(advance));
    }

    void CheckFont(QWidget* w, const TControl& c, TFindings& f)
    {
        const QFontInfo info(w->font());
        f.Compare("face", info.family(), ExpectedFamily(c.font));
        f.Compare("font pixel size", w->font().pixelSize(), c.font.pixels);
        f.Compare("drawn pixel size", info.pixelSize(), DrawnPixels(c.font, info.family()));
        f.Compare("weight", info.weight(), c.font.bold ? QFont::Bold : QFont::Normal);
        f.Compare("underline", info.underline() ? QStringLiteral("underlined") : QStringLiteral("not underlined"),
                  c.font.underline ? QStringLiteral("underlined") : QStringLiteral("not underlined"));
    }

    // What fills the window or the screen, in its palette and on screen.
    void CheckFill(QWidget* w, const TControl& c, TFindings& f)
    {
        const QColor designed =
            c.fill == TFill::MedGray ? kMedGray : QApplication::palette().color(QPalette::Active, QPalette::Button);
        if (!w->isWindow()) // a window always fills its background
            f.Compare("fills its background", w->autoFillBackground() ? "yes" : "no", "yes");
        f.Compare("background colour", ColourName(w->palette().color(QPalette::Active, QPalette::Window)),
                  ColourName(designed));
        // Where no control lies: its corners, just inside.
        const QImage image = w->grab().toImage();
        for (const QPoint& p : {QPoint(2, 2), QPoint(2, w->height() - 3), QPoint(w->width() - 3, w->height() - 3)})
            if (image.pixelColor(p * image.devicePixelRatio()) != designed)
                f.Fail("drawn background",
                       QStringLiteral("at %1,%2: %3, designed %4")
                           .arg(p.x())
                           .arg(p.y())
                           .arg(ColourName(image.pixelColor(p * image.devicePixelRatio())), ColourName(designed)));
    }

    // Its text stands out from what lies behind it (WCAG's 4.5:1 for text).
    void CheckContrast(QWidget* w, const TControl& c, TFindings& f)
    {
        QColor text, ground;
        const QPalette& p = w->palette();
        switch (c.kind) {
        case TKind::Label:
        case TKind::Radio:
        case TKind::Box:
            // Drawn straight on the window or the screen.
            text = p.color(QPalette::Active, QPalette::WindowText);
            ground = c.in.startsWith(QLatin1String("Frame"))
                         ? kMedGray
                         : QApplication::palette().color(QPalette::Active, QPalette::Button);
            break;
        case TKind::Button:
            text = p.color(QPalette::Active, QPalette::ButtonText);
            ground = p.color(QPalette::Active, QPalette::Button);
            break;
        case TKind::Field:
        case TKind::Memo:
            text = p.color(QPalette::Active, QPalette::Text);
            ground = p.color(QPalette::Active, QPalette::Base);
            break;
        case TKind::Window:
        case TKind::Screen:
            return;
        }
        const double ratio = Contrast(text, ground);
        if (ratio < 4.5)
            f.Fail("contrast", QStringLiteral("text colour %1 on %2: %3:1, below 4.5:1")
                                   .arg(ColourName(text), ColourName(ground))
                                   .arg(ratio, 0, 'f', 2));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QTest::qWaitForWindowExposed(FForm));
        // The window takes its designed outer size once it has been framed.
        const QSize outer = Controls().constFirst().place.size();
        (void)QTest::qWaitFor([this, outer] { return FForm->frameGeometry().size() == outer; }, 2000);
    }

    void everyControlAsDesigned_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < Controls().size(); ++i) {
            const TControl& c = Controls()[i];
            QTest::addRow("%s %s", qPrintable(c.in.isEmpty() ? QStringLiteral("desktop") : c.in), qPrintable(c.name))
                << i;
        }
    }

    void everyControlAsDesigned()
    {
        QFETCH(int, row);
        const TControl& c = Controls()[row];
        ShowScreenOf(c);
        TFindings f;
        if (QWidget* w = Find(c, f)) {
            if (!IsOfKind(w, c.kind)) {
                f.Fail("kind", QStringLiteral("a %1").arg(QLatin1String(w->metaObject()->className())));
            } else {
                if (c.text)
                    f.Compare("caption", Quoted(ShownText(w, c.kind)), Quoted(*c.text));
                CheckPlace(w, c, f);
                CheckFont(w, c, f);
                if (c.fill != TFill::None)
                    CheckFill(w, c, f);
                CheckContrast(w, c, f);
            }
        }
        const QString control =
            QStringLiteral("%1 in %2: ").arg(c.name, c.in.isEmpty() ? QStringLiteral("the desktop") : c.in);
        QVERIFY2(f.list.isEmpty(), qPrintable(control + f.list.join(QStringLiteral("; "))));
    }

    void startPreparesWhatTheUserSees_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < Prepared().size(); ++i)
            QTest::addRow("%s", Prepared()[i].what) << i;
    }

    void startPreparesWhatTheUserSees()
    {
        QFETCH(int, row);
        const TPrepared& p = Prepared()[row];
        QCOMPARE(p.seen(), p.expected);
    }

    // The marks of the radio buttons as drawn: 13 pixels, in the main window
    // and on the welcome screen.
    void radioMarksAsDesigned()
    {
        WizardOf(FForm).ShowScreen(wsWelcome);
        QWidget* box = FForm->findChild<QWidget*>(QStringLiteral("GroupBox1"), Qt::FindDirectChildrenOnly);
        QWidget* welcome = FForm->findChild<QWidget*>(QStringLiteral("Frame41"), Qt::FindDirectChildrenOnly);
        QVERIFY(box && welcome);
        for (QRadioButton* radio : {box->findChild<QRadioButton*>(QStringLiteral("RadioButton1")),
                                    welcome->findChild<QRadioButton*>(QStringLiteral("RadioButton1"))}) {
            QVERIFY(radio);
            QStyleOptionButton option;
            option.initFrom(radio);
            option.rect = radio->rect();
            const QRect mark = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            QCOMPARE(mark.size(), QSize(13, 13));
        }
    }
};

int main(int argc, char** argv)
{
    // The program's own start, and its window as it shows it.
    return zettlon::testing::RunTests(argc, argv, [](int c, char** v) {
        const std::unique_ptr<QWidget> form = MakeMainForm();
        form->show();
        LayoutTableTest test(form.get());
        return QTest::qExec(&test, c, v);
    });
}

#include "LayoutTableTest.moc"
