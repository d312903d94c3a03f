// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

class QApplication;

namespace zettlon::ui {

// The windows' icon, Zettlon's, at the sizes the program carries
// (:/icon/<size>.png) up to the largest that a window manager draws.
void SetProgramIcon();

// The program's start, as main, the tests and the benchmark make it: the
// environment prepared, then the application object with its title, icon,
// style, German for Qt's own dialogs and the design faces.
class TProgram {
public:
    TProgram(int& argc, char** argv);
    ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    QApplication& Application() { return *FApplication; }

    // Makes the main window, shows it and runs until it is closed; a window
    // that cannot be made is reported in the failure box.
    int Run();

private:
    std::unique_ptr<QApplication> FApplication;
};

} // namespace zettlon::ui
