// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// How the window looks on the screens people have: scaled screens, to which
// the window may move, and dark colour schemes. The window runs on four
// offscreen screens, drawn 1:1, at 125 %, 150 % and 200 %.

#include "Fonts.h"
#include "ScreenFit.h"
#include "Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

double Luminance(QRgb rgb)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The contrast ratio of two colours as the web's accessibility guidelines define it.
double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text in a picture: its commonest colour, the background,
// against the colour farthest from it, the text's.
double TextContrast(const QImage& picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(background, it.key()));
    return best;
}

// The rows of a picture that hold anything far from its commonest colour.
int InkHeight(const QImage& picture)
{
    const QRgb background = picture.pixel(picture.width() - 1, picture.height() - 1);
    int top = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (Contrast(picture.pixel(x, y), background) > 2) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// A dark scheme as a desktop gives it (qt6ct's "darker"), role by role in
// QPalette's order.
QPalette DarkPalette()
{
    const char* active[] = {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
                            "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
                            "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff", "#80ffffff"};
    QPalette palette;
    for (int role = 0; role < int(std::size(active)); ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        if (r == QPalette::NoRole)
            continue;
        palette.setColor(QPalette::Active, r, QColor::fromString(QLatin1String(active[role])));
        palette.setColor(QPalette::Inactive, r, QColor::fromString(QLatin1String(active[role])));
        palette.setColor(QPalette::Disabled, r, QColor::fromString(QLatin1String(active[role])));
    }
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, r, QColor(0x80, 0x80, 0x80));
    return palette;
}

} // namespace

class LookTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> form;
    QPalette FStartPalette;

    TWizard& Wizard() { return WizardOf(form.get()); }

    template <typename T = QWidget>
    T* W(const QString& name, QObject* in = nullptr)
    {
        T* w = (in ? in : form.get())->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    QScreen* ScreenAt(qreal ratio)
    {
        for (QScreen* screen : QGuiApplication::screens())
            if (qFuzzyCompare(screen->devicePixelRatio(), ratio))
                return screen;
        qFatal("no screen at %g", ratio);
    }

    void MoveTo(qreal ratio)
    {
        form->setScreen(ScreenAt(ratio));
        form->move(form->screen()->geometry().topLeft() + QPoint(11, 23));
        QTRY_COMPARE(form->devicePixelRatioF(), ratio);
    }

    QString Face(QWidget* w) { return QFontInfo(w->font()).family(); }

    // The scalable face that stands for "MS Sans Serif" here.
    static QString Outline()
    {
        return QFontDatabase::families().contains(QStringLiteral("Microsoft Sans Serif"))
                   ? QStringLiteral("Microsoft Sans Serif")
                   : QStringLiteral("FreeSans");
    }

    // The contrast of each enabled text shown on the visible screen or in
    // the main window around it, below 4.5:1.
    QStringList PoorContrast()
    {
        const QImage window = form->grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        QStringList poor;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled())
                continue;
            QRect area;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                if (label->text().trimmed().isEmpty())
                    continue;
                area = label->rect();
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                if (button->text().isEmpty())
                    continue;
                QStyleOptionButton option;
                option.initFrom(button);
                option.rect = button->rect();
                const auto element =
                    qobject_cast<QPushButton*>(w) ? QStyle::SE_PushButtonContents : QStyle::SE_RadioButtonContents;
                area = button->style()->subElementRect(element, &option, button);
            } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
                if (field->text().isEmpty())
                    continue;
                area = field->rect().adjusted(3, 3, -3, -3);
            } else {
                continue;
            }
            // Whatever lies over the widget (a screen over the entry area) hides it.
            const QRect onWindow(w->mapTo(form.get(), area.topLeft()), area.size());
            if (form->childAt(onWindow.center()) != w && !w->isAncestorOf(form->childAt(onWindow.center())))
                continue;
            const auto scaled = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
            const QRect device(QPoint(scaled(onWindow.x()), scaled(onWindow.y())),
                               QSize(scaled(onWindow.width()), scaled(onWindow.height())));
            const double contrast = TextContrast(window.copy(device));
            if (contrast < 4.5)
                poor << QStringLiteral("%1 in %2: %3:1")
                            .arg(w->objectName(), w->parentWidget()->objectName())
                            .arg(contrast, 0, 'f', 2);
        }
        return poor;
    }

    // The contrast of a control's outline against what lies around it: on
    // each of its four sides, the line's pixel farthest from the colour just
    // outside; the least of the four.
    static double OutlineContrast(const QImage& window, const QRect& outline)
    {
        const QPoint centre = outline.center();
        const QPoint sides[][3] = {
            {{centre.x(), outline.top()}, {centre.x(), outline.top() + 1}, {centre.x(), outline.top() - 1}},
            {{centre.x(), outline.bottom()}, {centre.x(), outline.bottom() - 1}, {centre.x(), outline.bottom() + 1}},
            {{outline.left(), centre.y()}, {outline.left() + 1, centre.y()}, {outline.left() - 1, centre.y()}},
            {{outline.right(), centre.y()}, {outline.right() - 1, centre.y()}, {outline.right() + 1, centre.y()}},
        };
        double least = 21;
        for (const auto& side : sides) {
            const QRgb outside = window.pixel(side[2]);
            least = std::min(
                least, std::max(Contrast(window.pixel(side[0]), outside), Contrast(window.pixel(side[1]), outside)));
        }
        return least;
    }

    // The radio rings, field frames and group box frames shown on the
    // visible screen or in the main window around it, below 3:1 against what
    // lies around them.
    QStringList PoorOutlines()
    {
        const QImage window = form->grab().toImage();
        QStringList poor;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled())
                continue;
            QRect outline;
            if (auto* radio = qobject_cast<QRadioButton*>(w)) {
                QStyleOptionButton option;
                option.initFrom(radio);
                option.rect = radio->rect();
                outline = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
                outline = field->rect();
            } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
                // The frame below the caption set into its top edge.
                outline = box->rect().adjusted(0, box->fontMetrics().height() / 2, 0, 0);
            } else {
                continue;
            }
            const QRect onWindow(w->mapTo(form.get(), outline.topLeft()), outline.size());
            if (!form->rect().adjusted(1, 1, -1, -1).contains(onWindow))
                continue;
            // Whatever lies over the widget (a screen over the entry area) hides it.
            QWidget* top = form->childAt(onWindow.center());
            if (top != w && !w->isAncestorOf(top))
                continue;
            const double contrast = OutlineContrast(window, onWindow);
            if (contrast < 3)
                poor << QStringLiteral("%1 in %2: %3:1")
                            .arg(w->objectName(), w->parentWidget()->objectName())
                            .arg(contrast, 0, 'f', 2);
        }
        return poor;
    }

private slots:
    void initTestCase()
    {
        FStartPalette = QApplication::palette();
        QCOMPARE(QGuiApplication::screens().size(), 5);
    }

    void init()
    {
        form = MakeMainForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        form.reset();
        QApplication::setPalette(FStartPalette);
    }

    // clang-format off: a table, a row a line
    void faceForEachScale_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("face");
        const QString arial = QFontDatabase::families().contains(QStringLiteral("Arial"))
                                  ? QStringLiteral("Arial")
                                  : QStringLiteral("Liberation Sans");
        QTest::newRow("bitmap 1:1") << "MS Sans Serif" << 11 << false << 1.0 << "MS Sans Serif";
        QTest::newRow("125 %") << "MS Sans Serif" << 11 << false << 1.25 << Outline();
        QTest::newRow("150 %") << "MS Sans Serif" << 11 << false << 1.5 << Outline();
        QTest::newRow("200 %") << "MS Sans Serif" << 11 << false << 2.0 << Outline();
        QTest::newRow("bold, never in the bitmap") << "MS Sans Serif" << 11 << true << 1.0 << arial;
        QTest::newRow("21 pixels") << "MS Sans Serif" << 21 << true << 2.0 << arial;
        QTest::newRow("Arial") << "Arial" << 15 << false << 1.5 << arial;
    }
    // clang-format on

    void faceForEachScale()
    {
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(double, ratio);
        QFETCH(QString, face);
        QCOMPARE(zettlon::ui::DesignFace(family, pixelSize, bold, ratio), face);
        QVERIFY(QFontDatabase::families().contains(face));
    }

    // The window's scale on a screen: the system's, or the largest at which
    // the window fits the screen's available area at its designed place, in
    // whole percent; never below 1:1.
    // clang-format off: a table, a row a line
    void fittingScale_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<double>("system");
        QTest::addColumn<double>("scale");
        QTest::newRow("1280x1024 at 100 %") << QRect(0, 0, 1280, 1024) << 1.0 << 1.0;
        QTest::newRow("1280x1024 at 125 %") << QRect(0, 0, 1280, 1024) << 1.25 << 1.23;
        QTest::newRow("1280x1024 at 150 %") << QRect(0, 0, 1280, 1024) << 1.5 << 1.23;
        QTest::newRow("1280x1024 at 200 %") << QRect(0, 0, 1280, 1024) << 2.0 << 1.22;
        QTest::newRow("1366x768 at 125 %") << QRect(0, 0, 1366, 768) << 1.25 << 1.0;
        QTest::newRow("1366x768 at 200 %") << QRect(0, 0, 1366, 768) << 2.0 << 1.0;
        QTest::newRow("1920x1080 at 125 %") << QRect(0, 0, 1920, 1080) << 1.25 << 1.25;
        QTest::newRow("1920x1080 at 150 %") << QRect(0, 0, 1920, 1080) << 1.5 << 1.41;
        QTest::newRow("1920x1080 at 150 %, task bar below") << QRect(0, 0, 1920, 1040) << 1.5 << 1.36;
        QTest::newRow("1920x1080 at 150 %, panel above") << QRect(0, 40, 1920, 1040) << 1.5 << 1.40;
        QTest::newRow("2560x1600 at 150 %") << QRect(0, 0, 2560, 1600) << 1.5 << 1.5;
        QTest::newRow("3840x2160 at 200 %") << QRect(0, 0, 3840, 2160) << 2.0 << 2.0;
        QTest::newRow("800x600 at 150 %: never below 1:1") << QRect(0, 0, 800, 600) << 1.5 << 1.0;
        QTest::newRow("below 1:1 by the system") << QRect(0, 0, 1280, 1024) << 0.75 << 0.75;
    }
    // clang-format on

    void fittingScale()
    {
        QFETCH(QRect, available);
        QFETCH(double, system);
        QFETCH(double, scale);
        QCOMPARE(zettlon::ui::FittingScale(available, system), scale);
    }

    // The program's own faces load from whatever folder it was unpacked into,
    // one whose name the system's 8-bit code page cannot hold among them, and
    // draw their glyphs: the clone's bitmaps, without shades.
    void facesLoadFromAnyFolder()
    {
        QString clone;
        for (const QString& file : {QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/ms_sans_serif.ttf"),
                                    QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf")})
            if (QFileInfo::exists(file))
                clone = file;
        QVERIFY2(!clone.isEmpty(), "no \"MS Sans Serif\" clone to load");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Zettlon für Schulen Ελληνικά/fonts"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(clone, folder + QStringLiteral("/ms_sans_serif.ttf")));
        const int id = zettlon::ui::LoadFace(folder + QStringLiteral("/ms_sans_serif.ttf"));
        QVERIFY(id >= 0);
        QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{QStringLiteral("MS Sans Serif")});
        QImage text(80, 16, QImage::Format_RGB32);
        text.fill(Qt::white);
        QPainter painter(&text);
        QFont face(QStringLiteral("MS Sans Serif"));
        face.setPixelSize(11);
        painter.setFont(face);
        painter.setPen(Qt::black);
        painter.drawText(text.rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Weiter"));
        painter.end();
        QVERIFY(InkHeight(text) >= 8);
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x)
                QVERIFY2(text.pixel(x, y) == qRgb(0, 0, 0) || text.pixel(x, y) == qRgb(255, 255, 255),
                         "a shade between ink and background: not the bitmap face");
        QVERIFY(QFontDatabase::removeApplicationFont(id));
    }

    // A window moved to a scaled screen draws its texts in an outline face
    // at the scaled size, each text whole; moved back, in the bitmap face.
    void windowFollowsItsScreen_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("125 %") << 1.25;
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("200 %") << 2.0;
        QTest::newRow("about 122 %, fitted to a screen") << 1.21875;
    }

    void windowFollowsItsScreen()
    {
        QFETCH(double, ratio);
        Wizard().ShowScreen(wsTeacherInfo);
        auto* text = W(QStringLiteral("Label26"), W(QStringLiteral("Frame71")));
        QCOMPARE(Face(W(QStringLiteral("Button1"))), QStringLiteral("MS Sans Serif"));
        QCOMPARE(Face(text), QStringLiteral("MS Sans Serif"));
        const int height = InkHeight(text->grab().toImage());
        QVERIFY(height >= 8);

        MoveTo(ratio);
        for (const char* name : {"Button1", "Edit1", "Memo1", "Label1"})
            QCOMPARE(Face(W(QString::fromLatin1(name))), Outline());
        QCOMPARE(Face(text), Outline());
        const QImage scaled = text->grab().toImage();
        QCOMPARE(scaled.devicePixelRatio(), ratio);
        QVERIFY2(InkHeight(scaled) >= 0.9 * ratio * height,
                 qPrintable(QStringLiteral("%1 rows at %2, %3 at 1").arg(InkHeight(scaled)).arg(ratio).arg(height)));
        // The faces that were already outlines stay as designed.
        QCOMPARE(W(QStringLiteral("Label1"), W(QStringLiteral("Frame41")))->font().pixelSize(), 29);
        QCOMPARE(W(QStringLiteral("Label26"))->font().pixelSize(), 15);
        // The longest prompt, and a question, fitted on the scaled screen.
        Wizard().SetHighestIndex("-2147483647");
        Wizard().DefineFreeTextQuestions(
            zettlon::testing::TextQuestions({QStringLiteral("Wie zufrieden waren Sie mit dem Austausch insgesamt?")}));
        const QStringList cut = zettlon::testing::ClippedTexts(form.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QCOMPARE(W(QStringLiteral("Button1"))->geometry(), QRect(584, 600, 105, 25));

        MoveTo(1.0);
        QCOMPARE(Face(W(QStringLiteral("Button1"))), QStringLiteral("MS Sans Serif"));
        QCOMPARE(InkHeight(text->grab().toImage()), height);
        QVERIFY(zettlon::testing::ClippedTexts(form.get()).isEmpty());
    }

    // Every text keeps its contrast on every screen and in data entry, under
    // the desktop's own colours and under a dark scheme (4.5:1), and so do
    // the outlines of rings, fields and group boxes (3:1).
    void textsKeepTheirContrast_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("screen");
        const std::pair<const char*, TWizardScreen> screens[] = {
            {"welcome", wsWelcome},
            {"text questions", wsTextQuestions},
            {"yes/no questions", wsYesNoQuestions},
            {"storage", wsStorage},
            {"index", wsIndexEntry},
            {"teacher info", wsTeacherInfo},
            {"student info", wsStudentInfo},
            {"data entry", wsNone},
        };
        for (bool dark : {false, true})
            for (const auto& [name, screen] : screens)
                QTest::addRow("%s, %s", dark ? "dark" : "default", name) << dark << int(screen);
    }

    void textsKeepTheirContrast()
    {
        QFETCH(bool, dark);
        QFETCH(int, screen);
        const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
        if (dark && style && style->baseStyle()->name().compare(QLatin1String("Fusion"), Qt::CaseInsensitive) != 0)
            QSKIP("Windows' own style draws its light buttons whatever the palette; dark schemes are the Linux "
                  "desktop's");
        if (dark) {
            form.reset();
            QApplication::setPalette(DarkPalette());
            form = MakeMainForm();
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        }
        // Something in every kind of field, and a question of each kind.
        Wizard().DefineFreeTextQuestions(zettlon::testing::TextQuestions({QStringLiteral("Klasse")}));
        Wizard().DefineFreeYesNoQuestions(zettlon::testing::YesNoQuestions({QStringLiteral("Zufrieden?")}));
        W<QRadioButton>(QStringLiteral("RadioButton1"))->setChecked(true);
        W<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("9b"));
        for (const char* frame : {"Frame21", "Frame31", "Frame61"})
            W<QLineEdit>(QStringLiteral("Edit1"), W(QString::fromLatin1(frame)))->setText(QStringLiteral("12"));
        W<QPlainTextEdit>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("Die Auflistung der Daten beginnt."));
        Wizard().StartNewSeries(std::filesystem::path("Ergebniss.txt"));
        Wizard().ShowScreen(static_cast<TWizardScreen>(screen));
        QApplication::processEvents();
        const QStringList poor = PoorContrast() + PoorOutlines();
        QVERIFY2(poor.isEmpty(), qPrintable(poor.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    // Five screens: drawn 1:1, at 125 %, 150 % and 200 %, and at about 122 %,
    // as a window is drawn to fit a small screen (a scale that the screen's
    // single-precision ratio holds exactly), side by side. The
    // platform's options are split at colons, so the file is named without
    // a folder (a drive letter has one): in the working folder.
    const QString config = QStringLiteral("look-screens-%1.json").arg(QCoreApplication::applicationPid());
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "eins", "x": 0, "y": 0, "width": 1280, "height": 1024, "dpr": 1},
        {"name": "anderthalb", "x": 1280, "y": 0, "width": 1920, "height": 1536, "dpr": 1.5},
        {"name": "zwei", "x": 3200, "y": 0, "width": 2560, "height": 2048, "dpr": 2},
        {"name": "fuenfviertel", "x": 5760, "y": 0, "width": 1600, "height": 1280, "dpr": 1.25},
        {"name": "eingepasst", "x": 7360, "y": 0, "width": 1600, "height": 1280, "dpr": 1.21875}]})");
    file.close();
    // The last platform named is the one taken.
    std::vector<char*> args(argv, argv + argc);
    QByteArray platform = "offscreen:configfile=" + config.toLocal8Bit();
    char platformOption[] = "-platform";
    args.push_back(platformOption);
    args.push_back(platform.data());
    args.push_back(nullptr);
    const int count = static_cast<int>(args.size()) - 1;
    return zettlon::testing::RunTests(count, args.data(), [&file](int c, char** v) {
        file.remove();
        LookTest test;
        return QTest::qExec(&test, c, v);
    });
}

#include "LookTest.moc"
