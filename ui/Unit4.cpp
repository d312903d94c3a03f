#include "Unit4.h"

#include "Screen.h"
#include "Unit1.h"

using namespace zettlon::ui;

TFrame4::TFrame4(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    PrepareScreen(this);
    OnClick(Button1, this, [this] { Button1Click(); });
}

void TFrame4::Button1Click()
{
    switch (Form1->SurveyKind()) {
    case skFree:
        Form1->ShowScreen(wsTextQuestions);
        break;
    case skTeacher:
        Form1->ShowScreen(wsTeacherInfo);
        break;
    case skStudent:
        Form1->ShowScreen(wsStudentInfo);
        break;
    }
}
