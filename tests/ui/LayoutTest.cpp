// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's layout and fonts on the offscreen platform: places, sizes, faces, colours, names for a screen reader.

#include "Design.h"
#include "Screen.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Window.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFrame>

#include <stdexcept>

using namespace zettlon::testing;

// Compares the main window and its seven screens with fixed positions, sizes, fonts, colours and
// accessible names, and each screen with one built alone. Qt Test calls init and cleanup around
// every test function, and around every row of those fed by a _data function, so the checks for
// labels not yet measured can rely on the state at start. An empty frame name in the tables means
// the main window. Otherwise the name picks the screen to search, since control names such as
// Button1 recur from screen to screen.
class LayoutTest : public TWindowTest {
    Q_OBJECT

private slots:
    void init() { Start(); }
    void cleanup() { Finish(); }

    void layout_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // The values must be streamed in the order of the addColumn calls above, as QFETCH finds
        // them by column. With an empty frame the row's name begins with a space, as in "
        // Button1".
        auto row = [](const char* frame, const char* name, int x, int y, int w, int h) {
            QTest::addRow("%s %s", frame, name)
                << QString::fromLatin1(frame) << QString::fromLatin1(name) << QRect(x, y, w, h);
        };
        // The numbers are x, y, width and height. The right-hand controls end on one line: 816 +
        // 161, 584 + 393, 752 + 225 and 936 + 41 all give 977, so a change to one of them breaks
        // the shared edge.
        row("", "Button1", 584, 600, 105, 25);
        row("", "Button3", 696, 600, 113, 25);
        row("", "Button4", 816, 600, 161, 25);
        row("", "Button5", 584, 632, 393, 25);
        row("", "Button6", 752, 24, 225, 25);
        row("", "Edit26", 616, 72, 313, 21);
        row("", "Edit27", 936, 72, 41, 21);
        row("", "Memo1", 624, 104, 337, 489);
        row("", "Edit1", 176, 72, 153, 21);
        row("", "Edit25", 176, 648, 153, 21);
        row("", "GroupBox1", 360, 72, 201, 33);
        row("", "GroupBox2", 360, 104, 201, 33);
        row("", "GroupBox15", 360, 624, 201, 33);
        row("", "RadioButton1", 112, 8, 41, 17);
        row("", "RadioButton30", 152, 8, 41, 17);
        // All seven screens start at the same point and differ only in width: 585, 589 or 593.
        row("", "Frame21", kScreenOrigin.x(), kScreenOrigin.y(), 585, 489);
        row("", "Frame31", kScreenOrigin.x(), kScreenOrigin.y(), 585, 489);
        row("", "Frame41", kScreenOrigin.x(), kScreenOrigin.y(), 585, 489);
        row("", "Frame51", kScreenOrigin.x(), kScreenOrigin.y(), 589, 489);
        row("", "Frame61", kScreenOrigin.x(), kScreenOrigin.y(), 589, 489);
        row("", "Frame71", kScreenOrigin.x(), kScreenOrigin.y(), 585, 489);
        row("", "Frame81", kScreenOrigin.x(), kScreenOrigin.y(), 593, 489);
        // From here on the positions count from the corner of the control's parent, not the
        // window's, so moving a screen leaves these rows as they are.
        row("Frame41", "RadioButton1", 80, 248, 265, 17);
        row("Frame41", "RadioButton2", 80, 280, 473, 17);
        row("Frame41", "RadioButton3", 80, 312, 497, 17);
        row("Frame41", "Button1", 368, 384, 75, 25);
        // Only the ends of a column are listed. Edit13 at 416 lies twelve steps of 24 below Edit1
        // at 128. Edit25 has its own row because it leaves that step: it sits at 394, 26 below
        // Edit24.
        row("Frame21", "Edit1", 64, 128, 177, 21);
        row("Frame21", "Edit13", 64, 416, 177, 21);
        row("Frame21", "Edit14", 328, 128, 177, 21);
        row("Frame21", "Edit24", 328, 368, 177, 21);
        row("Frame21", "Edit25", 328, 394, 177, 21);
        row("Frame21", "Button1", 424, 424, 75, 25);
        row("Frame21", "Button2", 336, 424, 75, 25);
        row("Frame31", "Edit1", 64, 128, 177, 21);
        row("Frame31", "Edit8", 64, 296, 177, 21);
        row("Frame31", "Edit9", 320, 128, 177, 21);
        row("Frame31", "Edit15", 320, 272, 177, 21);
        row("Frame31", "Button1", 432, 392, 75, 25);
        row("Frame31", "Button2", 344, 392, 75, 25);
        row("Frame71", "Button1", 464, 408, 75, 25);
        row("Frame71", "Button2", 376, 408, 75, 25);
        row("Frame81", "Button1", 456, 272, 75, 25);
        row("Frame81", "Button2", 376, 272, 75, 25);
        row("Frame51", "Button1", 224, 272, 169, 25);
        row("Frame51", "Button2", 232, 408, 169, 25);
        row("Frame51", "Button3", 488, 448, 75, 25);
        // This field is 24 high where the other listed fields have 21; its font is 15 pixels, as
        // fontsAndColours checks.
        row("Frame61", "Edit1", 344, 216, 41, 24);
        row("Frame61", "Button1", 472, 384, 75, 25);
        row("Frame61", "Button2", 384, 384, 75, 25);
    }

    void layout()
    {
        QFETCH(QString, frame);
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // The temporary from toLatin1 lives until the end of this statement, so the characters
        // stay valid while Frame runs.
        QObject* in = frame.isEmpty() ? static_cast<QObject*>(form.get()) : Frame(frame.toLatin1());
        QCOMPARE(W(name, in)->geometry(), geometry);
    }

    // Labels have a table of positions without sizes, because their widths are measured from the
    // text and the font and are no fixed numbers of the design.
    void labelsSitWhereDesigned_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        auto row = [](const char* frame, const char* name, int x, int y) {
            QTest::addRow("%s %s", frame, name)
                << QString::fromLatin1(frame) << QString::fromLatin1(name) << QPoint(x, y);
        };
        row("", "Label1", 16, 72);
        row("", "Label25", 16, 648);
        row("", "Label26", 32, 32);
        row("Frame41", "Label1", 136, 40);
        row("Frame41", "Label3", 184, 80);
        row("Frame41", "Label2", 40, 208);
        row("Frame21", "Label29", 168, 16);
        row("Frame21", "Label14", 280, 128);
        row("Frame31", "Label9", 272, 128);
        row("Frame71", "Label29", 160, 8);
        row("Frame51", "Label14", 16, 248);
        row("Frame51", "Label4", 120, 120);
        row("Frame61", "Label6", 224, 224);
    }

    void labelsSitWhereDesigned()
    {
        QFETCH(QString, frame);
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        QObject* in = frame.isEmpty() ? static_cast<QObject*>(form.get()) : Frame(frame.toLatin1());
        // Only the top left corner counts, so a label may grow with its text as long as it does
        // not move.
        QCOMPARE(W(name, in)->pos(), position);
    }

    // Each screen's labels are measured when the screen is first shown: at
    // start only the welcome screen's are.
    void screensMeasureTheirLabelsWhenFirstShown()
    {
        QVERIFY(W<QLabel>(QStringLiteral("Label1"), Frame("Frame41"))->width() > 0);
        QVERIFY(W<QLabel>(QStringLiteral("Label26"))->width() > 0);
        // A width of exactly 0 marks a label not yet measured. Frame41 is left out because it is
        // the screen already shown at start. This loop must run before ShowScreen below, which
        // measures the labels of Frame51.
        for (const char* screen : {"Frame21", "Frame31", "Frame51", "Frame61", "Frame71", "Frame81"})
            for (QLabel* label : Frame(screen)->findChildren<QLabel*>())
                QVERIFY2(label->width() == 0, qPrintable(QStringLiteral("%1 %2").arg(screen, label->objectName())));
        Wizard().ShowScreen(wsStorage);
        // Being wider than 0 is not enough here: the width must be the one the label itself asks
        // for.
        for (QLabel* label : Frame("Frame51")->findChildren<QLabel*>())
            QCOMPARE(label->width(), label->sizeHint().width());
        // Showing one screen must not measure another, so Frame61 still has its labels at 0.
        QVERIFY(W<QLabel>(QStringLiteral("Label1"), Frame("Frame61"))->width() == 0);
    }

    // The screens have to be shown before the texts are checked, since their labels get a width
    // only then.
    void everyCaptionFits()
    {
        // Every screen once shown, and the longest prompt the series can give.
        for (TWizardScreen screen :
             {wsTextQuestions, wsYesNoQuestions, wsStorage, wsIndexEntry, wsTeacherInfo, wsStudentInfo, wsWelcome})
            Wizard().ShowScreen(screen);
        // The index runs to eleven characters with its sign, which stretches the prompt in Label26
        // far beyond that of a first sheet.
        Wizard().SetHighestIndex("-2147483647");
        const QStringList cut = ClippedTexts(form.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // QRect::right() is x + width - 1, the last pixel inside. With Label26 at x = 32 and
        // Button6 at 752, the prompt may be at most 720 wide: 32 + 720 - 1 = 751.
        QVERIFY(W(QStringLiteral("Label26"))->geometry().right() < W(QStringLiteral("Button6"))->x());
    }

    void fontsAndColours()
    {
        struct Case {
            const char* frame;
            const char* name;
            int pixelSize;
            bool bold;
            bool underline;
        };
        const Case cases[] = {
            {"", "Button1", 11, false, false},       {"", "Label26", 15, true, false},
            {"Frame41", "Label1", 29, true, true},   {"Frame41", "RadioButton2", 13, false, false},
            {"Frame21", "Label29", 21, true, false}, {"Frame61", "Edit1", 15, false, false},
            {"Frame51", "Label1", 21, true, false},  {"Frame51", "Label2", 11, false, false},
        };
        for (const auto& c : cases) {
            // The first character decides: for "" it is the terminating zero, so the search starts
            // at the window.
            QObject* in = *c.frame ? static_cast<QObject*>(Frame(c.frame)) : form.get();
            const QFont font = W(QString::fromLatin1(c.name), in)->font();
            const QString what = QStringLiteral("%1 %2").arg(QLatin1String(c.frame), QLatin1String(c.name));
            // QFont::pixelSize() gives -1 for a font set in points, so this also demands that
            // sizes are set in pixels.
            QVERIFY2(font.pixelSize() == c.pixelSize, qPrintable(what));
            QVERIFY2(font.bold() == c.bold && font.underline() == c.underline, qPrintable(what));
            // QFont holds what was asked for, QFontInfo what the system found. A face that comes
            // only in smaller sizes would pass the check on QFont and fail here; a larger match is
            // accepted.
            QVERIFY2(QFontInfo(font).pixelSize() >= c.pixelSize, qPrintable(what));
        }
        // The design's 8 point face where the system has it or Debian's clone is installed.
        QCOMPARE(QFontInfo(W(QStringLiteral("Button1"))->font()).family(), QStringLiteral("MS Sans Serif"));
        const QString arial = QFontInfo(W(QStringLiteral("Label1"), Frame("Frame41"))->font()).family();
        QVERIFY2(arial == QLatin1String("Arial") || arial == QLatin1String("Liberation Sans"), qPrintable(arial));
        // The grey belongs to the screens alone: each must have it, while the window around them
        // keeps the application's own colour, checked after the loop.
        for (const char* frame : {"Frame21", "Frame31", "Frame41", "Frame51", "Frame61", "Frame71", "Frame81"})
            QCOMPARE(Frame(frame)->palette().color(QPalette::Window), QColor(160, 160, 164));
        QCOMPARE(form->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    }

    void screenReaderNames()
    {
        // The survey comes first because its two questions supply the names expected below for
        // Edit1 and GroupBox1.
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {QStringLiteral("Zufrieden")});
        NewSeries(QStringLiteral("E.txt"));
        // Qt owns the accessible interfaces and keeps them in a cache, so the lambdas must not
        // delete what they get.
        auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        auto description = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        };
        QCOMPARE(name(W(QStringLiteral("Edit1"))), QStringLiteral("Klasse"));
        QCOMPARE(name(W(QStringLiteral("GroupBox1"))), QStringLiteral("Zufrieden"));
        QCOMPARE(name(W(QStringLiteral("RadioButton1"))), QStringLiteral("Ja"));
        QCOMPARE(name(W(QStringLiteral("RadioButton2"))), QStringLiteral("Nein"));
        // "Ja" and "Nein" do not tell which question they answer, so the description has to carry
        // it.
        QCOMPARE(description(W(QStringLiteral("RadioButton2"))), QStringLiteral("Zufrieden"));
        QCOMPARE(name(W(QStringLiteral("Label26"))),
                 QStringLiteral("Geben Sie bitte die Ergebnisse des 1. Fragebogens ein:"));
        QCOMPARE(name(W(QStringLiteral("Button5"))),
                 QStringLiteral("Automatische Verarbeitung (erstellen, speichern, nächster Bogen)"));
        // The wording is left open; only a missing name fails.
        QVERIFY(!name(W(QStringLiteral("Memo1"))).isEmpty());
        QCOMPARE(name(Field("Frame21", 1)), QStringLiteral("Frage 1:"));
    }
    // A screen made alone, in a stand-in for its window, looks as it does in
    // the main window: its own faces and label widths, not the window's.
    void screensBuiltAloneLookAsInTheWindow()
    {
        // Each lambda has a type of its own; std::function gives them a common one, so that they
        // fit in one array.
        const std::pair<const char*, std::function<QWidget*(QWidget*)>> screens[] = {
            {"Frame21", [](QWidget* w) { return new TFrame2(w); }},
            {"Frame31", [](QWidget* w) { return new TFrame3(w); }},
            {"Frame41", [](QWidget* w) { return new TFrame4(w); }},
            {"Frame51", [](QWidget* w) { return new TFrame5(w); }},
            {"Frame61", [](QWidget* w) { return new TFrame6(w); }},
            {"Frame71", [](QWidget* w) { return new TFrame7(w); }},
            {"Frame81", [](QWidget* w) { return new TFrame8(w); }},
        };
        for (const auto& [instance, make] : screens) {
            TStandInWindow window;
            QWidget* alone = make(&window);
            window.resize(alone->size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QWidget* inWindow = Frame(instance);
            // Without this the twin's labels could still be 0 wide, and the comparison of
            // geometries would fail although both screens are built alike.
            inWindow->show();
            QCOMPARE(alone->palette().color(QPalette::Window), inWindow->palette().color(QPalette::Window));
            for (QWidget* w : alone->findChildren<QWidget*>()) {
                // findChildren also returns the parts Qt builds into its own widgets, which have
                // no name or one starting with "qt_". They are no controls of the design.
                if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                // The search stays inside this one screen, because a name like Edit1 also exists
                // in others.
                auto* twin = inWindow->findChild<QWidget*>(w->objectName());
                QVERIFY2(twin, qPrintable(w->objectName()));
                const QString what = QStringLiteral("%1/%2").arg(QString::fromLatin1(instance), w->objectName());
                QVERIFY2(QFontInfo(w->font()).family() == QFontInfo(twin->font()).family(), qPrintable(what));
                QVERIFY2(w->font().pixelSize() == twin->font().pixelSize(), qPrintable(what));
                QVERIFY2(w->font().bold() == twin->font().bold(), qPrintable(what));
                // Both geometries count from the parent, so it does not matter that the two
                // screens lie at different places in their windows.
                QVERIFY2(w->geometry() == twin->geometry(),
                         qPrintable(
                             what +
                             QStringLiteral(": %1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
                // Two labels that were both never measured would be equal at 0, so equality alone
                // does not prove the measuring.
                if (qobject_cast<QLabel*>(w))
                    QVERIFY2(w->width() > 0, qPrintable(what));
            }
        }
    }

    // A screen whose design lacks a control it names says which.
    void missingControlIsNamed()
    {
        // The frame has no children, so the very first control looked up is missing. Its name,
        // Frame99, must reappear in the message.
        QFrame empty;
        empty.setObjectName(QStringLiteral("Frame99"));
        try {
            zettlon::ui::QuestionFields(&empty, 3);
            QFAIL("no failure for a missing control");
        } catch (const std::logic_error& e) {
            // Three fields are asked for, but the message names just Edit1, the first one missing.
            // An exception of a type not derived from std::logic_error is not caught here.
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Steuerelement fehlt: Frame99/Edit1"));
        }
    }
};

// The class is declared in a .cpp file, so its moc output is included below; without it the
// members that Q_OBJECT declares would have no definition.
ZETTLON_WINDOW_TEST_MAIN(LayoutTest)

#include "LayoutTest.moc"
