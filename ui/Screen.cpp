// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Screen.h"

#include "Cp1252Fields.h"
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
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, QColor(160, 160, 164)); // clMedGray
    screen->setPalette(palette);
    screen->setAutoFillBackground(true);
    FitLabelsWhenFirstShown(screen);
    for (QLineEdit* field : screen->findChildren<QLineEdit*>())
        KeepCp1252(field);
}

void NameQuestionFields(QFrame* screen, int count)
{
    for (int i = 1; i <= count; ++i)
        screen->findChild<QLabel*>(QStringLiteral("Label%1").arg(i))
            ->setBuddy(screen->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i)));
}

std::string QuestionText(const QFrame* screen, int i)
{
    return ToCp1252(screen->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i))->text());
}

void ClearQuestionFields(QFrame* screen)
{
    for (QLineEdit* field : screen->findChildren<QLineEdit*>())
        field->clear();
}

} // namespace zettlon::ui
