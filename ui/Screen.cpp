// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Screen.h"

#include "Controls.h"
#include "Cp1252Fields.h"
#include "Fonts.h"
#include "Text.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace zettlon::ui {

namespace {

// Fits a screen's labels on its first show event, before its first paint.
class TFitOnFirstShow : public QObject {
public:
    explicit TFitOnFirstShow(QWidget* screen) : QObject(screen) { screen->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            FitLabels(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

} // namespace

void FitLabels(QWidget* owner, Qt::FindChildOptions options)
{
    for (QLabel* label : owner->findChildren<QLabel*>(QString(), options))
        label->resize(label->sizeHint().width(), label->height());
}

void FitLabelsWhenFirstShown(QWidget* screen)
{
    new TFitOnFirstShow(screen);
}

void PrepareScreen(QFrame* screen)
{
    // Its own faces and label widths, so that it looks alike alone and in the window.
    ApplyDesignFonts(screen);
    // The grey is the screen's whatever the desktop's colours, and so is the
    // black of the texts on it: a dark scheme's light text would be hard to
    // read there. Fields and buttons keep the desktop's colours, which go
    // together.
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, QColor(160, 160, 164)); // clMedGray
    palette.setColor(QPalette::WindowText, Qt::black);         // clWindowText
    screen->setPalette(palette);
    screen->setAutoFillBackground(true);
    FitLabelsWhenFirstShown(screen);
    for (QLineEdit* field : screen->findChildren<QLineEdit*>())
        KeepCp1252(field);
    // A screen reader names the screen by its heading, the label in the largest type.
    QLabel* heading = nullptr;
    for (QLabel* label : screen->findChildren<QLabel*>())
        if (!heading || label->property("pixelSize").toInt() > heading->property("pixelSize").toInt())
            heading = label;
    if (heading)
        screen->setAccessibleName(heading->text());
}

void NameQuestionFields(QFrame* screen, int count)
{
    for (int i = 1; i <= count; ++i)
        Control<QLineEdit>(screen, QStringLiteral("Edit%1").arg(i))
            ->setAccessibleName(Control<QLabel>(screen, QStringLiteral("Label%1").arg(i))->text());
}

QList<QLineEdit*> QuestionFields(QFrame* screen, int count)
{
    QList<QLineEdit*> fields;
    for (int i = 1; i <= count; ++i)
        fields << Control<QLineEdit>(screen, QStringLiteral("Edit%1").arg(i));
    return fields;
}

std::string QuestionText(const QFrame* screen, int i)
{
    return ToCp1252(Control<QLineEdit>(screen, QStringLiteral("Edit%1").arg(i))->text());
}

void ClearQuestionFields(QFrame* screen)
{
    for (QLineEdit* field : screen->findChildren<QLineEdit*>())
        field->clear();
}

} // namespace zettlon::ui
