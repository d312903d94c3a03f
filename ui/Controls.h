// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the windows do with their controls alike: labels as wide as their
// texts, clicks handled inside the failure guard, controls looked up by name.

#include "Failure.h"

#include <QAbstractButton>
#include <QObject>
#include <QString>

#include <stdexcept>

class QLabel;

namespace zettlon::ui {

// Sets a label's text and makes it as wide as the text.
void SetLabelText(QLabel* label, const QString& text);

// Connects a button's click to a handler that runs inside the failure guard.
template <typename F>
void OnClick(QAbstractButton* button, QObject* context, F handler)
{
    QObject::connect(button, &QAbstractButton::clicked, context, [handler] { Guard(handler); });
}

// The control of that name under parent. A window whose design lacks it is
// built wrong: that is said with the name, not found out by a crash later.
template <typename T>
T* Control(const QObject* parent, const QString& name)
{
    T* control = parent->findChild<T*>(name);
    if (!control)
        throw std::logic_error("Steuerelement fehlt: " + parent->objectName().toStdString() + "/" + name.toStdString());
    return control;
}

} // namespace zettlon::ui
