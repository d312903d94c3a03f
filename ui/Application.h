// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QApplication;

namespace zettlon::ui {

// Before the application object exists: on a Windows without the
// "MS Sans Serif" face (wine), text is drawn with FreeType, which can load the
// clone that comes with the program.
void PrepareEnvironment();

// Prepares the application object: its title and icon, German for Qt's own dialogs,
// the design faces.
void PrepareApplication(QApplication& app);

} // namespace zettlon::ui
