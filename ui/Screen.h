// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What every wizard screen shares: the grey of the screen area with black
// text on it, fields that keep to Windows-1252, and its heading as its name
// for a screen reader.

#include <Qt>

#include <array>
#include <string>

#include <QList>

class QFrame;
class QLineEdit;
class QWidget;

namespace zettlon::ui {

void PrepareScreen(QFrame* screen);

// Makes each label under owner as wide as its text (with options, those
// directly under it only), and does so for a screen when it is first shown,
// so that a start spends no time on the screens it does not show.
void FitLabels(QWidget* owner, Qt::FindChildOptions options = Qt::FindChildrenRecursively);
void FitLabelsWhenFirstShown(QWidget* screen);

// A question screen: "Frage i:" (Label<i>) names field Edit<i> for a screen
// reader, and the question list is the fields' texts, entry i from Edit<i>.
void NameQuestionFields(QFrame* screen, int count);
// Edit1 to Edit<count>, in the order of their numbers.
QList<QLineEdit*> QuestionFields(QFrame* screen, int count);
std::string QuestionText(const QFrame* screen, int i);
void ClearQuestionFields(QFrame* screen);

template <size_t N>
std::array<std::string, N> QuestionList(const QFrame* screen)
{
    std::array<std::string, N> questions;
    for (size_t i = 0; i < N; ++i)
        questions[i] = QuestionText(screen, static_cast<int>(i) + 1);
    return questions;
}

} // namespace zettlon::ui
