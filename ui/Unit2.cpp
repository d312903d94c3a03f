#include "Unit2.h"

#include "Screen.h"
#include "Surveys.h"
#include "Text.h"
#include "Unit1.h"

#include <QRegularExpression>

using namespace zettlon;
using namespace zettlon::ui;

TFrame2::TFrame2(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    PrepareScreen(this);
    for (QLabel* label : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Label([1-9]|1[0-9]|2[0-5])$"))))
        label->setBuddy(findChild<QLineEdit*>(QStringLiteral("Edit") + label->objectName().mid(5)));
    // "weiter" is bound by the main window (Frame21Button1Click).
    OnClick(Button2, this, [this] { Button2Click(); });
}

// "weiter": entry i of the question list is the text of field Edit<i>.
void TFrame2::Button1Click()
{
    TTextQuestionList questions;
    for (int i = 1; i <= TextSlotCount; ++i)
        questions[i - 1] = ToCp1252(findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i))->text());
    ApplyFreeTextQuestions(Form1->Sheet, questions);
    Form1->ShowSheet();
    Form1->ShowScreen(wsYesNoQuestions);
}

void TFrame2::Button2Click()
{
    Form1->ShowScreen(wsWelcome);
}

void TFrame2::ClearQuestions()
{
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->clear();
}
