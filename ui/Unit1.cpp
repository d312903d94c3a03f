// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include "Controls.h"
#include "Cp1252Fields.h"
#include "Design.h"
#include "Fonts.h"
#include "Keyboard.h"
#include "MainForm.h"
#include "ResultRecord.h"
#include "SaveDialog.h"
#include "Text.h"
#include "WindowFrame.h"
#include "ui_Unit1.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

using namespace zettlon;
using namespace zettlon::ui;

TForm1* Form1 = nullptr;

namespace {

// The preview's text as it is saved: its lines joined by CR LF.
std::string PreviewText(const QPlainTextEdit* memo)
{
    QString text = memo->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return ToCp1252(text);
}

// A group box title shows "&" as it is, not as a shortcut mark.
QString BoxTitle(const std::string& caption)
{
    return FromCp1252(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The characters that the preview's face draws differently without shaping:
// the control characters, tab and line ends aside.
bool DrawnOnlyWithShaping(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || (u >= 0x7F && u <= 0x9F);
}

void Deselect(QRadioButton* button)
{
    if (!button->isChecked())
        return;
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), FUi(std::make_unique<Ui::TForm1>())
{
    Form1 = this;
    FUi->setupUi(this);
    // Its frame's corner where the design puts it, given before the native
    // window is made; the native window is made now, at the size of its form,
    // so that a window manager works out its frame while the rest is built.
    move(kWindowPosition);
    FFrameRequest = std::make_unique<TFrameRequest>(*this);
    setObjectName(QStringLiteral("Form1"));
    // The screens finished their own look as they were made; this is the
    // window's own.
    ApplyDesignFonts(this);
    BindControls();
    BindCommands();
    ChainTabOrder();
    KeepWholeWindowShown();
    ShowScreen(wsWelcome);
}

// The answer fields and boxes to the entry sheet, the preview to the code
// page and its shaping.
void TForm1::BindControls()
{
    QLabel* captions[] = {FUi->Label1,  FUi->Label2,  FUi->Label3,  FUi->Label4,  FUi->Label5,
                          FUi->Label6,  FUi->Label7,  FUi->Label8,  FUi->Label9,  FUi->Label10,
                          FUi->Label11, FUi->Label12, FUi->Label13, FUi->Label14, FUi->Label15,
                          FUi->Label16, FUi->Label17, FUi->Label18, FUi->Label19, FUi->Label20,
                          FUi->Label21, FUi->Label22, FUi->Label23, FUi->Label24, FUi->Label25};
    QLineEdit* answers[] = {FUi->Edit1,  FUi->Edit2,  FUi->Edit3,  FUi->Edit4,  FUi->Edit5,  FUi->Edit6,  FUi->Edit7,
                            FUi->Edit8,  FUi->Edit9,  FUi->Edit10, FUi->Edit11, FUi->Edit12, FUi->Edit13, FUi->Edit14,
                            FUi->Edit15, FUi->Edit16, FUi->Edit17, FUi->Edit18, FUi->Edit19, FUi->Edit20, FUi->Edit21,
                            FUi->Edit22, FUi->Edit23, FUi->Edit24, FUi->Edit25};
    QGroupBox* boxes[] = {FUi->GroupBox1,  FUi->GroupBox2,  FUi->GroupBox3,  FUi->GroupBox4,  FUi->GroupBox5,
                          FUi->GroupBox6,  FUi->GroupBox7,  FUi->GroupBox8,  FUi->GroupBox9,  FUi->GroupBox10,
                          FUi->GroupBox11, FUi->GroupBox12, FUi->GroupBox13, FUi->GroupBox14, FUi->GroupBox15};
    QRadioButton* radios[] = {
        FUi->RadioButton1,  FUi->RadioButton2,  FUi->RadioButton3,  FUi->RadioButton4,  FUi->RadioButton5,
        FUi->RadioButton6,  FUi->RadioButton7,  FUi->RadioButton8,  FUi->RadioButton9,  FUi->RadioButton10,
        FUi->RadioButton11, FUi->RadioButton12, FUi->RadioButton13, FUi->RadioButton14, FUi->RadioButton15,
        FUi->RadioButton16, FUi->RadioButton17, FUi->RadioButton18, FUi->RadioButton19, FUi->RadioButton20,
        FUi->RadioButton21, FUi->RadioButton22, FUi->RadioButton23, FUi->RadioButton24, FUi->RadioButton25,
        FUi->RadioButton26, FUi->RadioButton27, FUi->RadioButton28, FUi->RadioButton29, FUi->RadioButton30};
    for (int i = 1; i <= TextSlotCount; ++i) {
        FCaptions[i - 1] = captions[i - 1];
        FAnswers[i - 1] = answers[i - 1];
        KeepCp1252(FAnswers[i - 1]);
        FAnswers[i - 1]->installEventFilter(this);
        connect(FAnswers[i - 1], &QLineEdit::textChanged, this,
                [this, i](const QString& text) { FSheet.SetTextAnswer(i, ToCp1252(text)); });
    }
    for (int j = 1; j <= YesNoSlotCount; ++j) {
        FBoxes[j - 1] = boxes[j - 1];
        FYes[j - 1] = radios[2 * j - 2];
        FNo[j - 1] = radios[2 * j - 1];
        for (QRadioButton* button : {FYes[j - 1], FNo[j - 1]})
            button->installEventFilter(this);
        connect(FYes[j - 1], &QRadioButton::toggled, this, [this, j](bool on) {
            if (on)
                FSheet.SetYesNoAnswer(j, yaYes);
            UpdateBoxFocus(j);
        });
        connect(FNo[j - 1], &QRadioButton::toggled, this, [this, j](bool on) {
            if (on)
                FSheet.SetYesNoAnswer(j, yaNo);
            UpdateBoxFocus(j);
        });
        UpdateBoxFocus(j);
    }
    KeepCp1252(FUi->Memo1);
    connect(FUi->Memo1->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (FShowingRecord)
            return;
        if (!FPreviewChosen) {
            // Its first text that is not a record (typed, pasted, dropped):
            // its face is chosen now, for all it holds, not at the start,
            // which shows it empty.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!FPreviewChosen) {
                        const QString text = FUi->Memo1->toPlainText();
                        ShapePreview(std::any_of(text.cbegin(), text.cend(), DrawnOnlyWithShaping));
                    }
                },
                Qt::QueuedConnection);
            return;
        }
        if (FPreviewShaped)
            return;
        const QTextDocument* doc = FUi->Memo1->document();
        for (int p = position; p < position + added; ++p)
            if (DrawnOnlyWithShaping(doc->characterAt(p))) {
                // Not in the middle of the edit that brought it.
                QMetaObject::invokeMethod(
                    this, [this] { ShapePreview(true); }, Qt::QueuedConnection);
                return;
            }
    });
    // The rows' labels get their widths with their questions, and each
    // screen's when it is first shown; the prompt is shown from the start.
    SetLabelText(FUi->Label26, FUi->Label26->text());
}

void TForm1::BindCommands()
{
    PressButtonsOnReturn(this);
    OnClick(FUi->Button1, this, [this] { Button1Click(); });
    OnClick(FUi->Button3, this, [this] { Button3Click(); });
    OnClick(FUi->Button4, this, [this] { Button4Click(); });
    OnClick(FUi->Button5, this, [this] { Button5Click(); });
    OnClick(FUi->Button6, this, [this] { Button6Click(); });
    OnClick(FUi->Frame21->Button1(), this, [this] { Frame21Button1Click(); });
    OnClick(FUi->Frame81->Button1(), this, [this] { Frame81Button1Click(); });
}

// Each screen's controls stand in the Tab order where the screen stands:
// after next, and the student info screen after other survey.
void TForm1::ChainTabOrder()
{
    QWidget* last = FUi->Button4;
    for (QWidget* screen : std::initializer_list<QWidget*>{FUi->Frame21, FUi->Frame31, FUi->Frame41, FUi->Frame51,
                                                           FUi->Frame61, FUi->Frame71})
        last = ChainScreen(last, screen);
    setTabOrder(last, FUi->Button5);
    setTabOrder(FUi->Button5, FUi->Button6);
    setTabOrder(ChainScreen(FUi->Button6, FUi->Frame81), FUi->Button1);
}

// Never so small that a control is cut off.
void TForm1::KeepWholeWindowShown()
{
    QRect used;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            used |= child->geometry();
    setMinimumSize(used.right() + 1, used.bottom() + 1);
}

// Puts the screen's controls, in their own order, after previous in the focus
// chain; returns the last of them.
QWidget* TForm1::ChainScreen(QWidget* previous, QWidget* screen)
{
    QList<QWidget*> controls;
    for (QWidget* w = screen->nextInFocusChain(); w != screen; w = w->nextInFocusChain())
        if (screen->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            controls << w;
    for (QWidget* w : controls) {
        setTabOrder(previous, w);
        previous = w;
    }
    return previous;
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

std::unique_ptr<QWidget> MakeMainForm()
{
    return std::make_unique<TForm1>();
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (FFitted)
        return;
    FFitted = true;
    // The native window is made but not yet mapped: where the window system
    // tells the frame now, the window appears once, at its final size, and
    // its first frame is the settled window.
    if (const std::optional<QMargins> frame = FFrameRequest->Answer())
        FitOuterSize(kWindowOuterSize, *frame);
    else
        FitWhenFramed(0);
    FFrameRequest.reset();
}

// Where the frame was not told beforehand, it is known only once a window
// manager has framed the window, which no event tells: a look every 20 ms.
// After 300 ms without a frame the window is fitted as one without, and a
// frame that comes within 2 seconds is still fitted to.
void TForm1::FitWhenFramed(int looks)
{
    QTimer::singleShot(20, this, [this, looks] {
        const QRect outer = frameGeometry(), inner = geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        if (!frame.isNull()) {
            FitOuterSize(kWindowOuterSize, frame);
            return;
        }
        if (looks == 15)
            FitOuterSize(kWindowOuterSize, QMargins());
        if (looks < 100)
            FitWhenFramed(looks + 1);
    });
}

// The window at the given outer size, frame included, with its frame's top
// left corner where the design puts it. Changes the window only where it
// differs, since each resize paints the whole window again.
void TForm1::FitOuterSize(QSize outer, const QMargins& frame)
{
    const QRect client(kWindowPosition + QPoint(frame.left(), frame.top()), outer.shrunkBy(frame));
    if (geometry() != client)
        setGeometry(client);
}

TSurveyKind TForm1::SurveyKind() const
{
    return FUi->Frame41->SurveyKind();
}

void TForm1::ShowSurveyScreen(TWizardScreen freeScreen)
{
    switch (SurveyKind()) {
    case skFree:
        ShowScreen(freeScreen);
        break;
    case skTeacher:
        ShowScreen(wsTeacherInfo);
        break;
    case skStudent:
        ShowScreen(wsStudentInfo);
        break;
    }
}

void TForm1::ShowScreen(TWizardScreen screen)
{
    FScreen = screen;
    const std::pair<QWidget*, TWizardScreen> frames[] = {
        {FUi->Frame21, wsTextQuestions}, {FUi->Frame31, wsYesNoQuestions}, {FUi->Frame41, wsWelcome},
        {FUi->Frame51, wsStorage},       {FUi->Frame61, wsIndexEntry},     {FUi->Frame71, wsTeacherInfo},
        {FUi->Frame81, wsStudentInfo},
    };
    QWidget* shown = nullptr;
    for (const auto& [frame, value] : frames)
        if (value == screen)
            shown = frame;
    // The new screen comes first and takes the keyboard before the old one is
    // hidden: hidden with the focus in it, the old one would hand the focus
    // on to the next control of the window, and a screen reader speaks each
    // control the focus passes. So one focus event, where the keyboard lands.
    if (shown)
        shown->setVisible(true);
    UpdateEntryFocus();
    // Typing goes on at once in the screen just shown, or in the first answer.
    if (!shown)
        FocusFirstAnswer();
    else if (QWidget* first = FirstInput(shown))
        first->setFocus(Qt::TabFocusReason);
    for (const auto& [frame, value] : frames)
        if (frame != shown)
            frame->setVisible(false);
}

std::filesystem::path TForm1::RunSaveDialog(TWizardScreen next)
{
    if (!SaveDialog1 && !UsesSystemSaveDialog())
        SaveDialog1 = MakeSaveDialog(this);
    // The screen that follows a confirmed choice is shown as the dialog
    // closes, while the window is not active yet: when it is, the keyboard
    // is there at once, and a screen reader hears no stop on the way.
    const QString chosen =
        SaveDialog1 ? zettlon::ui::RunSaveDialog(SaveDialog1, FLastChosen, [this, next] { ShowScreen(next); })
                    : RunSystemSaveDialog(this, FLastChosen);
    if (chosen.isEmpty())
        return {};
    FLastChosen = chosen;
    return ToPath(QDir::toNativeSeparators(FLastChosen));
}

void TForm1::DefineFreeTextQuestions(const TTextQuestionList& questions)
{
    ApplyFreeTextQuestions(FSheet, questions);
    ShowSheet();
}

void TForm1::DefineFreeYesNoQuestions(const TYesNoQuestionList& questions)
{
    ApplyFreeYesNoQuestions(FSheet, questions);
    ShowSheet();
}

void TForm1::DefineTeacherSurvey()
{
    ApplyTeacherSurvey(FSheet);
    ShowSheet();
}

void TForm1::DefineStudentSurvey()
{
    ApplyStudentSurvey(FSheet);
    ShowSheet();
}

bool TForm1::ChooseNewSeries()
{
    const std::filesystem::path chosen = RunSaveDialog(wsNone);
    if (chosen.empty())
        return false;
    StartNewSeries(chosen);
    return true;
}

bool TForm1::ChooseContinuedSeries()
{
    const std::filesystem::path chosen = RunSaveDialog(wsIndexEntry);
    if (chosen.empty())
        return false;
    ContinueSeries(chosen);
    return true;
}

void TForm1::StartNewSeries(const std::filesystem::path& chosen)
{
    FSeries.StartNewSeries(chosen);
    ShowSeries();
    MakeCreateAndAutomaticAvailable();
}

void TForm1::ContinueSeries(const std::filesystem::path& chosen)
{
    FSeries.ContinueSeries(chosen);
    ShowSeries();
    MakeCreateAndAutomaticAvailable();
}

void TForm1::SetHighestIndex(const std::string& index)
{
    FSeries.SetHighestIndex(index);
    ShowSeries();
}

void TForm1::ShowSheet()
{
    for (int i = 1; i <= TextSlotCount; ++i) {
        const auto& slot = FSheet.TextSlot(i);
        const QString caption = FromCp1252(slot.Caption);
        SetLabelText(FCaptions[i - 1], caption);
        // The label is no buddy, so that it shows an "&" as typed: the field
        // is named by the question itself, and a screen reader told when the
        // question changes.
        if (FAnswers[i - 1]->accessibleName() != caption)
            FAnswers[i - 1]->setAccessibleName(caption);
        FCaptions[i - 1]->setVisible(slot.Shown);
        FAnswers[i - 1]->setVisible(slot.Shown);
    }
    for (int j = 1; j <= YesNoSlotCount; ++j) {
        const auto& slot = FSheet.YesNoSlot(j);
        FBoxes[j - 1]->setTitle(BoxTitle(slot.Caption));
        FBoxes[j - 1]->setVisible(slot.Shown);
        for (QRadioButton* button : {FYes[j - 1], FNo[j - 1]})
            button->setAccessibleDescription(FromCp1252(slot.Caption));
    }
    ShowAnswers();
}

void TForm1::ShowAnswers()
{
    for (int i = 1; i <= TextSlotCount; ++i) {
        const auto& answer = FSheet.TextSlot(i).Answer;
        if (answer.empty() ? !FAnswers[i - 1]->text().isEmpty() : ToCp1252(FAnswers[i - 1]->text()) != answer)
            FAnswers[i - 1]->setText(FromCp1252(answer));
    }
    for (int j = 1; j <= YesNoSlotCount; ++j) {
        switch (FSheet.YesNoSlot(j).Answer) {
        case yaYes:
            FYes[j - 1]->setChecked(true);
            break;
        case yaNo:
            FNo[j - 1]->setChecked(true);
            break;
        case yaNone:
            Deselect(FYes[j - 1]);
            Deselect(FNo[j - 1]);
            break;
        }
    }
}

void TForm1::ShowSeries()
{
    SetLabelText(FUi->Label26, FromCp1252(FSeries.Prompt()));
    if (const QString base = FromPath(FSeries.BasePath()); FUi->Edit26->text() != base)
        FUi->Edit26->setText(base);
    FUi->Edit27->setText(QString::fromStdString(DecimalForm(FSeries.Number())));
}

void TForm1::MakeCreateAndAutomaticAvailable()
{
    FUi->Button1->setEnabled(true);
    FUi->Button5->setEnabled(true);
}

// The preview's face has neither ligatures nor kerning: without shaping, a
// record is set and laid out for a third less, with the same pixels. Only
// control characters look otherwise, so a text that holds one is shaped.
void TForm1::ShapePreview(bool shaping)
{
    FPreviewChosen = true;
    FPreviewShaped = shaping || QFontInfo(FUi->Memo1->font()).family() != QLatin1String("MS Sans Serif");
    const QFont::StyleStrategy strategy = FPreviewShaped ? QFont::PreferDefault : QFont::PreferNoShaping;
    if (FUi->Memo1->font().styleStrategy() == strategy)
        return;
    // Only the strategy is the preview's own: its face still follows the
    // window's, which changes with the screen's scale.
    QFont font;
    font.setStyleStrategy(strategy);
    FUi->Memo1->setFont(font);
}

// The record text as the core composed it, CR LF line ends included, into
// the preview; returns it.
std::string TForm1::ShowRecord()
{
    std::string record = RecordText(ComposeRecord(FSheet));
    const QString text = FromCp1252(record);
    ShapePreview(std::any_of(text.cbegin(), text.cend(), DrawnOnlyWithShaping));
    const QScopedValueRollback<bool> showing(FShowingRecord, true);
    SetComposedText(FUi->Memo1, text);
    return record;
}

void TForm1::Create()
{
    ShowRecord();
    FUi->Button3->setEnabled(true);
}

void TForm1::Save()
{
    WriteRecordFile(FSeries.RecordFilePath(), PreviewText(FUi->Memo1));
    FUi->Button4->setEnabled(true);
}

void TForm1::Next()
{
    FSeries.AdvanceToNextQuestionnaire(FSheet);
    ShowAnswers();
    ShowSeries();
    FUi->Button3->setEnabled(false);
    FUi->Button4->setEnabled(false);
    FocusFirstAnswer();
}

void TForm1::OtherSurvey()
{
    // The welcome screen first, so that the keyboard is there before the rows
    // it may be in are hidden.
    ShowScreen(wsWelcome);
    FSheet.ResetSheet();
    FSeries.ResetSeries();
    FUi->Frame21->ClearQuestions();
    FUi->Frame31->ClearQuestions();
    FUi->Frame61->ClearIndex();
    FUi->Memo1->clear();
    for (QPushButton* button : {FUi->Button1, FUi->Button3, FUi->Button4, FUi->Button5})
        button->setEnabled(false);
    ShowSheet();
    ShowSeries();
}

void TForm1::Button1Click()
{
    Create();
}

void TForm1::Button3Click()
{
    Save();
}

void TForm1::Button4Click()
{
    Next();
}

// Create, save and next. The preview holds the record just composed, so its
// bytes are saved as they are. Save and next end as next leaves them: they
// are not made available on the way, which would only paint them twice.
void TForm1::Button5Click()
{
    const std::string record = ShowRecord();
    try {
        WriteRecordFile(FSeries.RecordFilePath(), record);
    } catch (...) {
        FUi->Button3->setEnabled(true); // as create left it
        throw;
    }
    Next();
}

void TForm1::Button6Click()
{
    OtherSurvey();
}

void TForm1::Frame21Button1Click()
{
    FUi->Frame21->Button1Click();
}

void TForm1::Frame81Button1Click()
{
    FUi->Frame81->Button1Click();
}

QWidget* TForm1::EntryWidget(int k) const
{
    if (k < TextSlotCount)
        return FAnswers[k];
    return FBoxes[k - TextSlotCount];
}

// Focuses the first shown answer field or box from entry number from on; a
// box takes the focus on its selected answer, or on "Ja".
void TForm1::FocusEntry(int from)
{
    for (int k = from; k < TextSlotCount + YesNoSlotCount; ++k) {
        QWidget* entry = EntryWidget(k);
        if (!entry->isVisibleTo(this))
            continue;
        if (k < TextSlotCount) {
            entry->setFocus(Qt::TabFocusReason);
        } else {
            const int j = k - TextSlotCount;
            (FNo[j]->isChecked() ? FNo[j] : FYes[j])->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    if (from > 0)
        FUi->Memo1->setFocus(Qt::TabFocusReason);
}

void TForm1::FocusAfter(QWidget* entry)
{
    for (int k = 0; k < TextSlotCount + YesNoSlotCount; ++k)
        if (EntryWidget(k) == entry) {
            FocusEntry(k + 1);
            return;
        }
}

// The Tab key stops once in a box: on its selected answer, or on "Ja" while
// there is none. The other button still takes a click and the arrow keys.
void TForm1::UpdateBoxFocus(int j)
{
    KeepOneTabStop({FYes[j - 1], FNo[j - 1]}, FScreen == wsNone);
}

// While a screen lies over the entry area, what it covers takes no focus.
void TForm1::UpdateEntryFocus()
{
    const Qt::FocusPolicy policy = FScreen == wsNone ? Qt::StrongFocus : Qt::NoFocus;
    for (QLineEdit* answer : FAnswers)
        answer->setFocusPolicy(policy);
    for (int j = 1; j <= YesNoSlotCount; ++j)
        UpdateBoxFocus(j);
    FUi->Memo1->setFocusPolicy(policy);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FocusAfter(field);
            return true;
        }
        return false;
    }
    auto* button = qobject_cast<QRadioButton*>(watched);
    if (!button)
        return false;
    for (int j = 0; j < YesNoSlotCount; ++j) {
        if (button != FYes[j] && button != FNo[j])
            continue;
        const QString typed = key->text().toLower();
        if (typed == QLatin1String("j") || typed == QLatin1String("n")) {
            (typed == QLatin1String("j") ? FYes[j] : FNo[j])->setChecked(true);
            FocusAfter(FBoxes[j]);
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // As in any radio group: the arrows select and focus the other choice.
            QRadioButton* other = button == FYes[j] ? FNo[j] : FYes[j];
            other->setChecked(true);
            other->setFocus(Qt::TabFocusReason);
            return true;
        }
        default:
            return false;
        }
    }
    return false;
}
