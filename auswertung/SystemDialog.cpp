// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemDialog.h"

#include <QDir>
#include <QGuiApplication>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>
#endif

namespace zettlon::auswertung {

// Puts Windows' own open and save dialogs behind Qt types, turning Qt's filters and paths into the
// wide strings the call takes and back again. In builds for other systems the first function
// answers false and the second returns an empty text, the same as a cancel. The platform name is
// compared at run time because a Windows build can also run on another Qt platform, such as
// "offscreen".
bool UsesSystemFileDialog()
{
#ifdef _WIN32
    return QGuiApplication::platformName() == QLatin1String("windows");
#else
    return false;
#endif
}

QString RunSystemFileDialog([[maybe_unused]] QWidget* owner, [[maybe_unused]] bool save,
                            [[maybe_unused]] const QString& title, [[maybe_unused]] const QString& folder,
                            [[maybe_unused]] const QStringList& filters, [[maybe_unused]] QString* chosenFilter)
{
#ifdef _WIN32
    // "Name (*.a *.b)" becomes "Name\0*.a;*.b\0", the list ended by one more "\0".
    std::wstring filter;
    for (const auto& f : filters) {
        // The last bracket counts, so a name may hold brackets itself: "CSV mit Komma (*.csv)" has
        // it at 14 and yields "*.csv".
        const int open = f.lastIndexOf(QLatin1Char('('));
        const QString patterns = open < 0 ? QStringLiteral("*.*") : f.mid(open + 1).chopped(1);
        filter += f.toStdWString() + L'\0' +
                  QString(patterns).replace(QLatin1Char(' '), QLatin1Char(';')).toStdWString() + L'\0';
    }
    filter += L'\0';
    std::vector<wchar_t> file(32768, L'\0');
    // These strings stay in locals because the structure holds bare pointers to them until the
    // dialog closes.
    const std::wstring start = QDir::toNativeSeparators(folder).toStdWString();
    const std::wstring caption = title.toStdWString();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    dialog.lpstrTitle = caption.c_str();
    dialog.Flags =
        OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : 0);
    const bool confirmed = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // Comes before the cancel check, so that the owner is active again either way.
    if (owner) {
        owner->window()->raise();
        owner->window()->activateWindow();
    }
    if (!confirmed)
        return {};
    // Windows counts filters from 1: index 2 is filters.at(1). After a cancel chosenFilter keeps
    // its old value.
    if (chosenFilter && dialog.nFilterIndex >= 1 && static_cast<int>(dialog.nFilterIndex) <= filters.size())
        *chosenFilter = filters.at(static_cast<int>(dialog.nFilterIndex) - 1);
    return QDir::fromNativeSeparators(QString::fromWCharArray(file.data()));
#else
    return {};
#endif
}

} // namespace zettlon::auswertung
