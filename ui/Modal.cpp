// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Modal.h"

#include "Fonts.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <vector>

namespace zettlon::ui {

namespace {

TModalAnswer& Answer()
{
    static TModalAnswer answer;
    return answer;
}

// Keys typed in the same instant as the key that closes a dialog. On Windows
// the program takes every key waiting for it at once, all of them addressed
// to the dialog that has the keyboard, before the first of them closes it:
// the keys behind that one would reach the closed dialog and be lost. They
// are kept instead and handed, once the dialog's call returns, to the window
// that had the keyboard before it, in their order, as the keys typed there.
class TKeysAfterClose : public QObject {
public:
    TKeysAfterClose(QDialog& dialog, QWidget* owner) : FDialog(dialog), FOwner(owner)
    {
        connect(&dialog, &QDialog::finished, this, [this] { FClosed = true; });
        qApp->installEventFilter(this);
    }

    // Hands the keys kept to the owner's window: they wait behind what is
    // being done now, so that they reach the control that the caller gives
    // the keyboard to once the dialog has closed.
    void PassOn()
    {
        qApp->removeEventFilter(this);
        QWindow* window = FOwner ? FOwner->windowHandle() : QGuiApplication::focusWindow();
        if (!window)
            return;
        for (const TKey& key : FKeys)
            QWindowSystemInterface::handleExtendedKeyEvent(window, key.Time, key.Type, key.Key, key.Modifiers,
                                                           key.ScanCode, key.VirtualKey, key.NativeModifiers, key.Text,
                                                           key.AutoRepeat, key.Count);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!FClosed || watched != FDialog.windowHandle() ||
            (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (type == QEvent::KeyPress) {
            FPressed.push_back(key->key());
        } else if (type == QEvent::KeyRelease) {
            // The release of the key that closed the dialog stays with it.
            const auto pressed = std::find(FPressed.begin(), FPressed.end(), key->key());
            if (pressed == FPressed.end())
                return true;
            FPressed.erase(pressed);
        } else {
            // Asked again when the key is handed on.
            return true;
        }
        FKeys.push_back({static_cast<ulong>(key->timestamp()), type, key->key(), key->modifiers(),
                         key->nativeScanCode(), key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                         key->isAutoRepeat(), static_cast<ushort>(key->count())});
        return true;
    }

private:
    struct TKey {
        ulong Time;
        QEvent::Type Type;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        quint32 ScanCode;
        quint32 VirtualKey;
        quint32 NativeModifiers;
        QString Text;
        bool AutoRepeat;
        ushort Count;
    };

    QDialog& FDialog;
    QPointer<QWidget> FOwner;
    bool FClosed = false;
    std::vector<int> FPressed;
    std::vector<TKey> FKeys;
};

} // namespace

int RunModal(QDialog& dialog)
{
    GiveSansFaceWhereMissing(&dialog);
    if (const TModalAnswer answer = Answer()) {
        // Queued: it runs in the dialog's own loop, the dialog shown.
        QPointer<QDialog> running = &dialog;
        QMetaObject::invokeMethod(
            &dialog,
            [running, answer] {
                if (running)
                    answer(*running);
            },
            Qt::QueuedConnection);
    }
#ifdef _WIN32
    QWidget* owner = QApplication::activeWindow();
    if (!owner && dialog.parentWidget())
        owner = dialog.parentWidget()->window();
    TKeysAfterClose keys(dialog, owner);
    const int result = dialog.exec();
    keys.PassOn();
    return result;
#else
    return dialog.exec();
#endif
}

void AnswerModals(TModalAnswer answer)
{
    Answer() = std::move(answer);
}

} // namespace zettlon::ui
