// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include "Cp1252Fields.h"
#include "Fonts.h"
#include "Keyboard.h"
#include "SaveDialog.h"
#include "ResultRecord.h"
#include "Screen.h"
#include "Text.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

using namespace zettlon;
using namespace zettlon::ui;

TForm1* Form1 = nullptr;

void zettlon::ui::SetLabelText(QLabel* label, const QString& text)
{
    if (label->text() == text && label->width() > 0)
        return;
    label->setText(text);
    // A plain one-line text: its own width, without the label's general layout.
    FitLabelToText(label);
}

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

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    Form1 = this;
    setupUi(this);
    setObjectName(QStringLiteral("Form1"));
    ApplyDesignFonts(this);
    ShapePreview(false);

    QLabel* captions[] = {Label1,  Label2,  Label3,  Label4,  Label5,  Label6,  Label7,  Label8,  Label9,
                          Label10, Label11, Label12, Label13, Label14, Label15, Label16, Label17, Label18,
                          Label19, Label20, Label21, Label22, Label23, Label24, Label25};
    QLineEdit* answers[] = {Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9,
                            Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18,
                            Edit19, Edit20, Edit21, Edit22, Edit23, Edit24, Edit25};
    QGroupBox* boxes[] = {GroupBox1,  GroupBox2,  GroupBox3,  GroupBox4,  GroupBox5,
                          GroupBox6,  GroupBox7,  GroupBox8,  GroupBox9,  GroupBox10,
                          GroupBox11, GroupBox12, GroupBox13, GroupBox14, GroupBox15};
    QRadioButton* radios[] = {RadioButton1,  RadioButton2,  RadioButton3,  RadioButton4,  RadioButton5,
                              RadioButton6,  RadioButton7,  RadioButton8,  RadioButton9,  RadioButton10,
                              RadioButton11, RadioButton12, RadioButton13, RadioButton14, RadioButton15,
                              RadioButton16, RadioButton17, RadioButton18, RadioButton19, RadioButton20,
                              RadioButton21, RadioButton22, RadioButton23, RadioButton24, RadioButton25,
                              RadioButton26, RadioButton27, RadioButton28, RadioButton29, RadioButton30};
    for (int i = 1; i <= TextSlotCount; ++i) {
        FCaptions[i - 1] = captions[i - 1];
        FAnswers[i - 1] = answers[i - 1];
        KeepCp1252(FAnswers[i - 1]);
        FAnswers[i - 1]->installEventFilter(this);
        connect(FAnswers[i - 1], &QLineEdit::textChanged, this,
                [this, i](const QString& text) { Sheet.SetTextAnswer(i, ToCp1252(text)); });
    }
    for (int j = 1; j <= YesNoSlotCount; ++j) {
        FBoxes[j - 1] = boxes[j - 1];
        FYes[j - 1] = radios[2 * j - 2];
        FNo[j - 1] = radios[2 * j - 1];
        for (QRadioButton* button : {FYes[j - 1], FNo[j - 1]})
            button->installEventFilter(this);
        connect(FYes[j - 1], &QRadioButton::toggled, this, [this, j](bool on) {
            if (on)
                Sheet.SetYesNoAnswer(j, yaYes);
            UpdateBoxFocus(j);
        });
        connect(FNo[j - 1], &QRadioButton::toggled, this, [this, j](bool on) {
            if (on)
                Sheet.SetYesNoAnswer(j, yaNo);
            UpdateBoxFocus(j);
        });
        UpdateBoxFocus(j);
    }
    KeepCp1252(Memo1);
    PressButtonsOnReturn(this);
    connect(Memo1->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (FPreviewShaped || FShowingRecord)
            return;
        const QTextDocument* doc = Memo1->document();
        for (int p = position; p < position + added; ++p)
            if (DrawnOnlyWithShaping(doc->characterAt(p))) {
                // Not in the middle of the edit that brought it.
                QMetaObject::invokeMethod(this, [this] { ShapePreview(true); }, Qt::QueuedConnection);
                return;
            }
    });
    // The rows' labels get their widths with their questions, and each
    // screen's when it is first shown; the prompt is shown from the start.
    SetLabelText(Label26, Label26->text());

    OnClick(Button1, this, [this] { Button1Click(); });
    OnClick(Button3, this, [this] { Button3Click(); });
    OnClick(Button4, this, [this] { Button4Click(); });
    OnClick(Button5, this, [this] { Button5Click(); });
    OnClick(Button6, this, [this] { Button6Click(); });
    OnClick(Frame21->Button1, this, [this] { Frame21Button1Click(); });
    OnClick(Frame81->Button1, this, [this] { Frame81Button1Click(); });

    // Each screen's controls stand in the Tab order where the screen stands:
    // after next, and the student info screen after other survey.
    QWidget* last = Button4;
    for (QWidget* screen : std::initializer_list<QWidget*>{Frame21, Frame31, Frame41, Frame51, Frame61, Frame71})
        last = ChainScreen(last, screen);
    setTabOrder(last, Button5);
    setTabOrder(Button5, Button6);
    setTabOrder(ChainScreen(Button6, Frame81), Button1);

    // Never so small that a control is cut off.
    QRect used;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            used |= child->geometry();
    setMinimumSize(used.right() + 1, used.bottom() + 1);
    move(11, 23);
    ShowScreen(wsWelcome);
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

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!FFitted) {
        FFitted = true;
        // Where the frame is known before the window is shown (Windows), the
        // first frame has the right size already.
        if (!FitToFrame(false))
            FitWhenFramed(0);
    }
}

// Under X11 the frame is known only once the window manager has framed the
// window, which no event tells: a look every 20 ms. After 300 ms without a
// frame the window is fitted as one without, and a frame that comes within
// 2 seconds is still fitted to.
void TForm1::FitWhenFramed(int looks)
{
    QTimer::singleShot(20, this, [this, looks] {
        if (FitToFrame(false))
            return;
        if (looks == 15)
            FitToFrame(true);
        if (looks < 100)
            FitWhenFramed(looks + 1);
    });
}

// The designed outer size is 1007 x 703, frame included. Resizes only where
// the size differs, since each resize paints the whole window again; false
// while the frame is not known and withoutFrame is false.
bool TForm1::FitToFrame(bool withoutFrame)
{
    const QSize frame = frameGeometry().size() - size();
    if (frame.isNull() && !withoutFrame)
        return false;
    if (const QSize fitted = QSize(1007, 703) - frame; size() != fitted)
        resize(fitted);
    return true;
}

TSurveyKind TForm1::SurveyKind() const
{
    if (Frame41->RadioButton2->isChecked())
        return skTeacher;
    if (Frame41->RadioButton3->isChecked())
        return skStudent;
    return skFree;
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
        {Frame21, wsTextQuestions}, {Frame31, wsYesNoQuestions}, {Frame41, wsWelcome},
        {Frame51, wsStorage},       {Frame61, wsIndexEntry},     {Frame71, wsTeacherInfo},
        {Frame81, wsStudentInfo},
    };
    QWidget* shown = nullptr;
    for (const auto& [frame, value] : frames) {
        frame->setVisible(value == screen);
        if (value == screen)
            shown = frame;
    }
    UpdateEntryFocus();
    // Typing goes on at once in the screen just shown, or in the first answer.
    if (!shown)
        FocusFirstAnswer();
    else if (QWidget* first = FirstInput(shown))
        first->setFocus(Qt::TabFocusReason);
}

QFileDialog* TForm1::SaveDialog()
{
    if (!SaveDialog1)
        SaveDialog1 = MakeSaveDialog(this);
    return SaveDialog1;
}

std::optional<std::filesystem::path> TForm1::RunSaveDialog()
{
    const QString chosen = UsesSystemSaveDialog() ? RunSystemSaveDialog(this, FLastChosen)
                                                  : zettlon::ui::RunSaveDialog(SaveDialog(), FLastChosen);
    if (chosen.isEmpty())
        return std::nullopt;
    FLastChosen = chosen;
    return ToPath(QDir::toNativeSeparators(FLastChosen));
}

void TForm1::ShowSheet()
{
    for (int i = 1; i <= TextSlotCount; ++i) {
        const auto& slot = Sheet.TextSlot(i);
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
        const auto& slot = Sheet.YesNoSlot(j);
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
        const auto& answer = Sheet.TextSlot(i).Answer;
        if (answer.empty() ? !FAnswers[i - 1]->text().isEmpty() : ToCp1252(FAnswers[i - 1]->text()) != answer)
            FAnswers[i - 1]->setText(FromCp1252(answer));
    }
    for (int j = 1; j <= YesNoSlotCount; ++j) {
        switch (Sheet.YesNoSlot(j).Answer) {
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
    SetLabelText(Label26, FromCp1252(Series.Prompt()));
    if (const QString base = FromPath(Series.BasePath()); Edit26->text() != base)
        Edit26->setText(base);
    Edit27->setText(QString::fromStdString(DecimalForm(Series.Number())));
}

void TForm1::MakeCreateAndAutomaticAvailable()
{
    Button1->setEnabled(true);
    Button5->setEnabled(true);
}

// The preview's face has neither ligatures nor kerning: without shaping, a
// record is set and laid out for a third less, with the same pixels. Only
// control characters look otherwise, so a text that holds one is shaped.
void TForm1::ShapePreview(bool shaping)
{
    FPreviewShaped = shaping || QFontInfo(Memo1->font()).family() != QLatin1String("MS Sans Serif");
    const QFont::StyleStrategy strategy = FPreviewShaped ? QFont::PreferDefault : QFont::PreferNoShaping;
    if (Memo1->font().styleStrategy() == strategy)
        return;
    // Only the strategy is the preview's own: its face still follows the
    // window's, which changes with the screen's scale.
    QFont font;
    font.setStyleStrategy(strategy);
    Memo1->setFont(font);
}

// The record text as the core composed it, CR LF line ends included, into
// the preview; returns it.
std::string TForm1::ShowRecord()
{
    std::string record = RecordText(ComposeRecord(Sheet));
    const QString text = FromCp1252(record);
    ShapePreview(std::any_of(text.cbegin(), text.cend(), DrawnOnlyWithShaping));
    const QScopedValueRollback<bool> showing(FShowingRecord, true);
    SetComposedText(Memo1, text);
    return record;
}

void TForm1::Create()
{
    ShowRecord();
    Button3->setEnabled(true);
}

void TForm1::Save()
{
    WriteRecordFile(Series.RecordFilePath(), PreviewText(Memo1));
    Button4->setEnabled(true);
}

void TForm1::Next()
{
    Series.AdvanceToNextQuestionnaire(Sheet);
    ShowAnswers();
    ShowSeries();
    Button3->setEnabled(false);
    Button4->setEnabled(false);
    FocusFirstAnswer();
}

void TForm1::OtherSurvey()
{
    Sheet.ResetSheet();
    Series.ResetSeries();
    Frame21->ClearQuestions();
    Frame31->ClearQuestions();
    Frame61->Edit1->clear();
    Memo1->clear();
    for (QPushButton* button : {Button1, Button3, Button4, Button5})
        button->setEnabled(false);
    ShowSheet();
    ShowSeries();
    ShowScreen(wsWelcome);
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
        WriteRecordFile(Series.RecordFilePath(), record);
    } catch (...) {
        Button3->setEnabled(true); // as create left it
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
    Frame21->Button1Click();
}

void TForm1::Frame81Button1Click()
{
    Frame81->Button1Click();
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
        Memo1->setFocus(Qt::TabFocusReason);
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
    Memo1->setFocusPolicy(policy);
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
