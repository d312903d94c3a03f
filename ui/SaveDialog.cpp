// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SaveDialog.h"

#include "Modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>

#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <commdlg.h>
#endif

namespace zettlon::ui {

namespace {

// The completion lists of the dialog's fields are taken from their fields
// while the dialog is closed: a list still loading its folder would open again
// after the dialog has closed, over the main window, and take the next key or
// click.
const char* const kCompletedField = "completedField";

void RememberCompletedFields(QFileDialog* dialog)
{
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (completer->widget())
            completer->setProperty(kCompletedField, QVariant::fromValue<QObject*>(completer->widget()));
}

void ResumeCompletion(QFileDialog* dialog)
{
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (auto* field = qobject_cast<QWidget*>(completer->property(kCompletedField).value<QObject*>()))
            completer->setWidget(field);
}

void PauseCompletion(QFileDialog* dialog)
{
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (completer->property(kCompletedField).isValid()) {
            completer->popup()->hide();
            completer->setWidget(nullptr);
        }
}

#ifdef _WIN32
// Under wine the system's dialog is a window of its own on the desktop. When
// it is taken down with the keyboard, the window manager first gives the
// keyboard to no window, and to the main window only once wine has answered
// its offer: a key typed in between reaches no window of the program and is
// lost. So, as a name is confirmed and while the dialog is still shown, the
// main window takes the keyboard first: a helper window, shown for an instant,
// is offered the keyboard by the window manager as any new window is, and
// wine hands it on to the window that has the focus, the main window. On
// Windows the keyboard passes on by itself, and the dialog is left as it is.
bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

const wchar_t kHandOverClass[] = L"ZettlonKeyboardHandOver";

// The window manager's offer reaches the helper as a click would: it declines
// it, and wine gives the keyboard to the focused window instead.
LRESULT CALLBACK HandOverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEACTIVATE) {
        if (auto* offered = reinterpret_cast<bool*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            *offered = true;
        return MA_NOACTIVATE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void HandKeyboardToOwner(HWND owner)
{
    static const ATOM handOverClass = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = HandOverProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kHandOverClass;
        return RegisterClassW(&windowClass);
    }();
    if (!handOverClass)
        return;
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    HWND helper = CreateWindowExW(0, kHandOverClass, L"", WS_POPUP, ownerRect.left, ownerRect.top, 1, 1, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!helper)
        return;
    bool offered = false;
    SetWindowLongPtrW(helper, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&offered));
    // Shown active, wine gives it to the window manager; the owner, enabled
    // as the dialog would enable it, is the active window again at once.
    SetWindowPos(helper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    EnableWindow(owner, TRUE);
    SetForegroundWindow(owner);
    SetFocus(owner);
    // Keys typed meanwhile wait in the queue for the main window.
    const ULONGLONG deadline = GetTickCount64() + 1000;
    for (ULONGLONG now = GetTickCount64(); !offered && now < deadline; now = GetTickCount64()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT, 0);
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
    SetWindowLongPtrW(helper, GWLP_USERDATA, 0);
    DestroyWindow(helper);
}

// The hook of the dialog: a name confirmed is the dialog's last step.
UINT_PTR CALLBACK SaveDialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(hook, GWLP_USERDATA, reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData);
    } else if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_FILEOK) {
        if (const auto owner = reinterpret_cast<HWND>(GetWindowLongPtrW(hook, GWLP_USERDATA)))
            HandKeyboardToOwner(owner);
    }
    return 0;
}
#endif

} // namespace

QFileDialog* MakeSaveDialog(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("SaveDialog1"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("FragebogenDateien (*.txt)"));
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setSizeGripEnabled(true);
    RememberCompletedFields(dialog);
    return dialog;
}

QString RunSaveDialog(QFileDialog* dialog, const QString& last, const std::function<void()>& confirmed)
{
    if (!last.isEmpty()) {
        // The system's own dialog takes the folder apart from the name.
        dialog->setDirectory(QFileInfo(last).absolutePath());
        dialog->selectFile(last);
    }
    ResumeCompletion(dialog);
    // The dialog names its files before it closes.
    QMetaObject::Connection onConfirm;
    if (confirmed)
        onConfirm =
            QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [&confirmed](const QStringList& files) {
                if (!files.isEmpty())
                    confirmed();
            });
    const bool accepted = RunModal(*dialog) == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    QObject::disconnect(onConfirm);
    PauseCompletion(dialog);
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    if (QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr) {
        owner->raise();
        owner->activateWindow();
    }
    return accepted ? dialog->selectedFiles().constFirst() : QString();
}

bool UsesSystemSaveDialog()
{
#ifdef _WIN32
    return QGuiApplication::platformName() == QLatin1String("windows");
#else
    return false;
#endif
}

QString RunSystemSaveDialog([[maybe_unused]] QWidget* owner, [[maybe_unused]] const QString& last)
{
#ifdef _WIN32
    // The name offered, or the chosen one when the dialog returns; a full path
    // names the folder to open in.
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring offered = QDir::toNativeSeparators(last).toStdWString();
    if (offered.size() < file.size())
        std::copy(offered.begin(), offered.end(), file.begin());
    static const wchar_t filter[] = L"FragebogenDateien\0*.txt\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = L"txt";
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (dialog.hwndOwner && UnderWine()) {
        dialog.Flags |= OFN_ENABLEHOOK;
        dialog.lpfnHook = SaveDialogHook;
        dialog.lCustData = reinterpret_cast<LPARAM>(dialog.hwndOwner);
    }
    const bool confirmed = GetSaveFileNameW(&dialog);
    if (owner) {
        owner->window()->raise();
        owner->window()->activateWindow();
    }
    return confirmed ? QString::fromWCharArray(file.data()) : QString();
#else
    return QString();
#endif
}

void KeepDialogStateToTheRun()
{
    // The user's settings are files: give Qt a folder that no one can make, so
    // that it finds nothing to read and its writing goes nowhere. (The Windows
    // program uses the system's dialog, which leaves Qt nothing to write.)
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null/zettlon-keeps-no-settings"));
}

} // namespace zettlon::ui
