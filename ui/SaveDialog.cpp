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
