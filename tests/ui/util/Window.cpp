// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Window.h"

#include "Modal.h"
#include "Text.h"
#include "Unit1.h"

#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionButton>

#include <fstream>
#include <iterator>

namespace zettlon::testing {

// Opened in binary mode so that the bytes come back as stored: line ends are not translated on
// Windows. A path that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Type(QWidget* w, const QString& text)
{
    // The text of each event carries the character, not its key code, so a character without a Qt
    // key arrives as well. Capitals come without Shift.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList ClippedTexts(QWidget* window)
{
    QStringList cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // findChildren goes down the whole tree, including dialogs parented to this window. Those
        // are windows of their own and are not measured here.
        if (w->window() != window)
            continue;
        QString text;
        int room = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            room = label->width();
            // right() is left + width - 1, in the parent's coordinates. In a parent 100 wide, a
            // label at 10 with width 90 ends at 99 and passes; with width 91 it ends at 100 and is
            // noted. Such a label can get a second line below if its text is also too wide.
            if (label->geometry().right() >= label->parentWidget()->width())
                cut << QStringLiteral("%1 \"%2\" in %3 reaches to %4")
                           .arg(label->objectName(), label->text(), label->parentWidget()->objectName())
                           .arg(label->geometry().right());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // The style works out the contents rectangle from the button's state and full size, so
            // the room excludes what the style draws around or beside the text. Whatever is not a
            // QPushButton is measured as a radio button.
            QStyleOptionButton option;
            option.initFrom(button);
            option.rect = button->rect();
            text = button->text();
            const auto element =
                qobject_cast<QPushButton*>(w) ? QStyle::SE_PushButtonContents : QStyle::SE_RadioButtonContents;
            room = button->style()->subElementRect(element, &option, button).width();
        } else {
            continue;
        }
        // The width stays fractional: 80.4 against a room of 80 is noted, exactly 80 fits.
        const double needed = QFontMetricsF(w->font()).horizontalAdvance(text);
        if (needed > room)
            cut << QStringLiteral("%1 \"%2\": %3 > %4").arg(w->objectName(), text).arg(needed).arg(room);
    }
    return cut;
}

namespace {

// A null window also casts to null, so it ends in qFatal like a widget of another class. qFatal
// ends the whole program, so callers get a reference only to a real TForm1.
const TForm1& MainForm(const QWidget* window)
{
    const auto* form = dynamic_cast<const TForm1*>(window);
    if (!form)
        qFatal("not a main window: %s", window ? qPrintable(window->objectName()) : "(none)");
    return *form;
}

} // namespace

const TEntrySheet& SheetOf(const QWidget* window)
{
    return MainForm(window).Sheet();
}

const TResultSeries& SeriesOf(const QWidget* window)
{
    return MainForm(window).Series();
}

TWizardScreen ShownScreenOf(const QWidget* window)
{
    return MainForm(window).Screen();
}

QWidget* RunsMainForm()
{
    return Form1;
}

namespace {

template <typename List>
List Questions(const QStringList& questions)
{
    List list;
    // Stops at the shorter of the two: questions beyond the list's size are dropped, and slots
    // beyond the questions stay as constructed.
    for (qsizetype i = 0; i < questions.size() && i < qsizetype(list.size()); ++i)
        list[size_t(i)] = questions[i].toStdString();
    return list;
}

} // namespace

TTextQuestionList TextQuestions(const QStringList& questions)
{
    return Questions<TTextQuestionList>(questions);
}

TYesNoQuestionList YesNoQuestions(const QStringList& questions)
{
    return Questions<TYesNoQuestionList>(questions);
}

TModalAnswers::TModalAnswers()
{
    // The handler keeps this, so the object must stay where it is while registered; the destructor
    // replaces the handler with an empty one.
    zettlon::ui::AnswerModals([this](QDialog& dialog) { Take(dialog); });
}

TModalAnswers::~TModalAnswers()
{
    zettlon::ui::AnswerModals({});
}

void TModalAnswers::SaveDialog(const QString& name)
{
    // The name is captured by value because the answer runs later, when the dialog opens. The cast
    // relies on Take, which runs an answer only on a dialog that inherits the class named here.
    Answer("QFileDialog", [name](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        if (name.isEmpty()) {
            files.reject();
            return;
        }
        // Typed into its file name field, the one with a completion list, and
        // Return, as a person does: the dialog does not go into that folder
        // and keep it open (which Windows would not let a test remove).
        for (QLineEdit* field : files.findChildren<QLineEdit*>())
            if (field->completer()) {
                field->setText(name);
                QTest::keyClick(field, Qt::Key_Return);
                return;
            }
        QFAIL("the save dialog has no file name field");
    });
}

std::shared_ptr<TBoxSeen> TModalAnswers::Box()
{
    // Shared between the caller and the queued answer, so either may go first. Its fields keep
    // their defaults until the box has been answered.
    auto seen = std::make_shared<TBoxSeen>();
    Answer("QMessageBox", [seen](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        seen->title = box.windowTitle();
        seen->text = box.text();
        seen->icon = box.icon();
        for (QAbstractButton* b : box.buttons())
            seen->buttons << b->text();
        // Comes last because the click closes the box. constFirst needs at least one button.
        box.buttons().constFirst()->click();
    });
    return seen;
}

// Only the pointer to the class name is kept, so it must outlive the queue, as a string literal
// does.
void TModalAnswers::Answer(const char* className, std::function<void(QDialog&)> answer)
{
    FAnswers.push_back({className, std::move(answer)});
}

void TModalAnswers::Take(QDialog& dialog)
{
    // inherits also accepts classes derived from the awaited one.
    if (FAnswers.empty() || !dialog.inherits(FAnswers.front().ClassName)) {
        const auto* box = qobject_cast<QMessageBox*>(&dialog);
        const QString seen = QString::fromLatin1(dialog.metaObject()->className()) + QStringLiteral(" \"") +
                             (box ? box->text() : dialog.windowTitle()) + QLatin1Char('"');
        // Only the first surprise is kept, since later ones may merely follow from it. The awaited
        // answer stays queued: if Box() waits and a file dialog opens, the message names both
        // classes and Waiting() remains true.
        if (FUnexpected.isEmpty())
            FUnexpected = FAnswers.empty()
                              ? QStringLiteral("a dialog no answer waited for: ") + seen
                              : QStringLiteral("%1 where a %2 was awaited").arg(seen, FAnswers.front().ClassName);
        dialog.reject();
        return;
    }
    // Taken off the queue before it runs, because an answer may itself open a dialog and come back
    // into Take, which must then find the next answer in front.
    const TAnswer answer = std::move(FAnswers.front());
    FAnswers.pop_front();
    answer.Run(dialog);
}

namespace {

QString ScreenName(TWizardScreen screen)
{
    // Indexed by the enum's value, so the names must stand in the order of TWizardScreen and cover
    // each of its values.
    static const char* const names[] = {"wsNone",    "wsWelcome",    "wsTextQuestions", "wsYesNoQuestions",
                                        "wsStorage", "wsIndexEntry", "wsTeacherInfo",   "wsStudentInfo"};
    return QString::fromLatin1(names[screen]);
}

template <typename List>
QString Questions(const List& questions)
{
    QStringList texts;
    for (const std::string& question : questions)
        texts << ui::FromCp1252(question);
    // Only empty questions at the end go; those between stay visible. "a", "", "b", "", "" gives
    // "a||b", and a list of empty ones gives "".
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts.join(QLatin1Char('|'));
}

} // namespace

void TStandInWindow::ShowScreen(TWizardScreen screen)
{
    Calls << QStringLiteral("ShowScreen ") + ScreenName(screen);
}

void TStandInWindow::ShowSurveyScreen(TWizardScreen freeScreen)
{
    Calls << QStringLiteral("ShowSurveyScreen ") + ScreenName(freeScreen);
}

void TStandInWindow::DefineFreeTextQuestions(const TTextQuestionList& questions)
{
    Calls << QStringLiteral("DefineFreeTextQuestions ") + Questions(questions);
}

void TStandInWindow::DefineFreeYesNoQuestions(const TYesNoQuestionList& questions)
{
    Calls << QStringLiteral("DefineFreeYesNoQuestions ") + Questions(questions);
}

bool TStandInWindow::ChooseNewSeries()
{
    Calls << QStringLiteral("ChooseNewSeries");
    return Chosen;
}

bool TStandInWindow::ChooseContinuedSeries()
{
    Calls << QStringLiteral("ChooseContinuedSeries");
    return Chosen;
}

void TStandInWindow::StartNewSeries(const std::filesystem::path& chosen)
{
    Calls << QStringLiteral("StartNewSeries ") + ui::FromPath(chosen);
}

void TStandInWindow::ContinueSeries(const std::filesystem::path& chosen)
{
    Calls << QStringLiteral("ContinueSeries ") + ui::FromPath(chosen);
}

void TStandInWindow::SetHighestIndex(const std::string& index)
{
    Calls << QStringLiteral("SetHighestIndex ") + ui::FromCp1252(index);
}

void TWindowTest::Start()
{
    // The folder and the dialog handler exist before the window is made, so a dialog opened while
    // it is being built already meets the handler.
    dir = std::make_unique<QTemporaryDir>();
    modals = std::make_unique<TModalAnswers>();
    form = MakeMainForm();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TWindowTest::Finish()
{
    // Both results are copied out before modals is destroyed. The checks come last because a
    // failed QVERIFY2 returns at once, which would skip the teardown and leave the handler set for
    // the next test.
    const QString unexpected = modals->Unexpected();
    const bool waiting = modals->Waiting();
    form.reset();
    modals.reset();
    dir.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
    QVERIFY2(!waiting, "an answer waited for a dialog that never came");
}

// Looked up inside its frame because names repeat: Frame21, Frame31, Frame41 and Frame51 each have
// a Button1.
QAbstractButton* TWindowTest::Button(const char* frame, const char* name)
{
    return W<QAbstractButton>(QString::fromLatin1(name), Frame(frame));
}

QLineEdit* TWindowTest::Field(const char* frame, int i)
{
    return W<QLineEdit>(QStringLiteral("Edit%1").arg(i), Frame(frame));
}

// Lists every visible frame, so two shown together give "Frame21,Frame31" and fail a comparison
// with a single name.
QString TWindowTest::ShownScreen()
{
    QStringList shown;
    for (const char* name : {"Frame21", "Frame31", "Frame41", "Frame51", "Frame61", "Frame71", "Frame81"})
        if (Frame(name)->isVisible())
            shown << QString::fromLatin1(name);
    return shown.join(QLatin1Char(','));
}

QString TWindowTest::Availability()
{
    QString s;
    // The position in the result follows this order: "yynnn" means that only Button1 and Button3
    // are enabled.
    for (const char* name : {"Button1", "Button3", "Button4", "Button5", "Button6"})
        s += W(QString::fromLatin1(name))->isEnabled() ? QLatin1Char('y') : QLatin1Char('n');
    return s;
}

void TWindowTest::FreeSurveyToStorage(const QStringList& text, const QStringList& yesNo)
{
    Click(Button("Frame41", "Button1"));
    // The fields are numbered from 1, so text[0] goes into Edit1. More texts than the frame has
    // fields end in W's qFatal.
    for (int i = 0; i < text.size(); ++i)
        Field("Frame21", i + 1)->setText(text[i]);
    Click(Button("Frame21", "Button1"));
    for (int j = 0; j < yesNo.size(); ++j)
        Field("Frame31", j + 1)->setText(yesNo[j]);
    Click(Button("Frame31", "Button1"));
    QCOMPARE(ShownScreen(), QStringLiteral("Frame51"));
}

void TWindowTest::NewSeries(const QString& name)
{
    // Queued before the click, since the click opens the modal dialog and comes back only once
    // that is closed.
    AnswerSaveDialog(Path(name));
    Click(Button("Frame51", "Button1"));
    QCOMPARE(ShownScreen(), QString());
}

int RunTests(int argc, char** argv, const std::function<int(int, char**)>& run)
{
    // Started as main starts the program, not as QTEST_MAIN would.
    zettlon::ui::TProgram program(argc, argv);
    return run(argc, argv);
}

} // namespace zettlon::testing
