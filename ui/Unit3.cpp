#include "Unit3.h"

#include "Screen.h"
#include "Surveys.h"
#include "Text.h"
#include "Unit1.h"

#include <QRegularExpression>

using namespace zettlon;
using namespace zettlon::ui;

TFrame3::TFrame3(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    PrepareScreen(this);
    for (QLabel* label : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Label([1-9]|1[0-5])$"))))
        label->setBuddy(findChild<QLineEdit*>(QStringLiteral("Edit") + label->objectName().mid(5)));
    OnClick(Button1, this, [this] { Button1Click(); });
    OnClick(Button2, this, [this] { Button2Click(); });
}

// "weiter": entry j of the question list is the text of field Edit<j>.
void TFrame3::Button1Click()
{
    TYesNoQuestionList questions;
    for (int j = 1; j <= YesNoSlotCount; ++j)
        questions[j - 1] = ToCp1252(findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(j))->text());
    ApplyFreeYesNoQuestions(Form1->Sheet, questions);
    Form1->ShowSheet();
    Form1->ShowScreen(wsStorage);
}

void TFrame3::Button2Click()
{
    Form1->ShowScreen(wsTextQuestions);
}

void TFrame3::ClearQuestions()
{
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->clear();
}
