// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SaveDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace zettlon::ui {

namespace {

// Qt keeps the dialog's state in this group of the user's settings.
const QString kQtOrganization = QStringLiteral("QtProject");
const QString kDialogGroup = QStringLiteral("FileDialog");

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

struct TDialogState {
    bool OrganizationExisted = false;
    bool GroupExisted = false;
    QList<QPair<QString, QVariant>> Values;
};

[[maybe_unused]] TDialogState& StateAtStart()
{
    static TDialogState state;
    return state;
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

QString RunSaveDialog(QFileDialog* dialog, const QString& last)
{
    if (!last.isEmpty()) {
        // The system's own dialog takes the folder apart from the name.
        dialog->setDirectory(QFileInfo(last).absolutePath());
        dialog->selectFile(last);
    }
    ResumeCompletion(dialog);
    const bool confirmed = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    PauseCompletion(dialog);
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    if (QWidget* window = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr) {
        window->raise();
        window->activateWindow();
    }
    return confirmed ? dialog->selectedFiles().constFirst() : QString();
}

void KeepDialogStateToTheRun()
{
#ifdef _WIN32
    // The user's settings are the registry: remember how Qt's key stood, to put
    // it back once the dialog has written to it.
    TDialogState& state = StateAtStart();
    state.OrganizationExisted =
        QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat)
            .childGroups()
            .contains(kQtOrganization, Qt::CaseInsensitive);
    QSettings settings(QSettings::UserScope, kQtOrganization);
    state.GroupExisted = settings.childGroups().contains(kDialogGroup);
    settings.beginGroup(kDialogGroup);
    for (const QString& key : settings.allKeys())
        state.Values.append({key, settings.value(key)});
#else
    // The user's settings are files: give Qt a folder that no one can make, so
    // that it finds nothing to read and its writing goes nowhere.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null/zettlon-keeps-no-settings"));
#endif
}

void ForgetDialogState()
{
#ifdef _WIN32
    const TDialogState& state = StateAtStart();
    if (!state.OrganizationExisted) {
        QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat).remove(kQtOrganization);
        return;
    }
    QSettings settings(QSettings::UserScope, kQtOrganization);
    settings.remove(kDialogGroup);
    if (state.GroupExisted) {
        settings.beginGroup(kDialogGroup);
        for (const auto& [key, value] : state.Values)
            settings.setValue(key, value);
    }
#endif
}

} // namespace zettlon::ui
