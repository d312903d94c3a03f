// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Keyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace zettlon::ui {

namespace {

bool IsReturn(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Enter on the number pad carries the keypad modifier, so that and Shift are let through;
    // Ctrl+Return or Alt+Return does not count.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
}

// Runs an action when Return is pressed in the watched widget.
class TOnReturn : public QObject {
public:
    TOnReturn(QObject* parent, std::function<void(QObject*)> action) : QObject(parent), FAction(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsReturn(event))
            return false;
        FAction(watched);
        // The key ends here: neither the widget nor a filter installed on it earlier sees it, so
        // of two filters on one field the last installed acts.
        return true;
    }

private:
    std::function<void(QObject*)> FAction;
};

} // namespace

// One filter, owned by root, serves the push buttons found now; a button added later needs another
// call.
void PressButtonsOnReturn(QWidget* root)
{
    auto* filter = new TOnReturn(root, [](QObject* button) {
        if (auto* b = qobject_cast<QAbstractButton*>(button); b && b->isEnabled())
            b->click();
    });
    for (QPushButton* button : root->findChildren<QPushButton*>())
        button->installEventFilter(filter);
}

void ForwardOnReturn(QWidget* screen, QAbstractButton* forward)
{
    auto* filter = new TOnReturn(screen, [forward](QObject*) {
        if (forward->isEnabled())
            forward->click();
    });
    // Push buttons are left out so that Return can press them instead of the forward button. The
    // focus policy is read once, here: a widget that is Qt::NoFocus now, as KeepOneTabStop may
    // make it, gets no filter even if it takes the focus later.
    for (QWidget* w : screen->findChildren<QWidget*>())
        if (!qobject_cast<QPushButton*>(w) && (w->focusPolicy() & Qt::ClickFocus))
            w->installEventFilter(filter);
}

void NextFieldOnReturn(const QList<QLineEdit*>& fields, QAbstractButton* forward)
{
    if (fields.isEmpty())
        return;
    auto* filter = new TOnReturn(fields.constFirst()->parent(), [fields, forward](QObject* field) {
        const qsizetype i = fields.indexOf(static_cast<QLineEdit*>(field));
        // With three fields, index 1 leads to field 2, while index 2 gives 3, the list's size, and
        // so the forward button.
        QWidget* next = i + 1 < fields.size() ? static_cast<QWidget*>(fields[i + 1]) : forward;
        next->setFocus(Qt::TabFocusReason);
    });
    for (QLineEdit* field : fields)
        field->installEventFilter(filter);
}

// Nothing here follows the selection: call it again when another choice is checked, or the Tab
// stop stays on the old one.
void KeepOneTabStop(const QList<QRadioButton*>& choices, bool reachable)
{
    QRadioButton* stop = nullptr;
    for (QRadioButton* choice : choices)
        if (choice->isChecked())
            stop = choice;
    if (!stop && !choices.isEmpty())
        stop = choices.constFirst();
    // The others keep Qt::ClickFocus, so the mouse still reaches them though Tab passes them by.
    for (QRadioButton* choice : choices)
        choice->setFocusPolicy(!reachable ? Qt::NoFocus : choice == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

QWidget* FirstInput(QWidget* screen)
{
    // The focus chain is a ring, so coming back to screen ends the search. Visibility is asked
    // relative to screen, which lets this work before the screen itself is shown.
    for (QWidget* w = screen->nextInFocusChain(); w != screen; w = w->nextInFocusChain())
        if (screen->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(screen))
            return w;
    return nullptr;
}

} // namespace zettlon::ui
