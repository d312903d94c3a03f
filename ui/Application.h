// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <thread>

class QApplication;

namespace zettlon::ui {

// The windows' icon, Zettlon's, at the sizes the program carries
// (:/icon/<size>.png) up to the largest that a window manager draws.
void SetProgramIcon();

// Fontconfig reads its configuration and the list of the system's fonts (a
// quarter of a window program's start) on a thread of its own from when this
// is made, while the application object is made, which needs none of it; the
// faces, once waited for, find it read. The locale that the application
// object sets first is set before, so that the two threads never see it
// change. Where the desktop hands the program a startup notification, the
// application object takes it out of the environment, which fontconfig reads
// meanwhile: there it is read when the faces ask for it, as where no thread
// can be started.
class TFontconfigAhead {
public:
    TFontconfigAhead();
    ~TFontconfigAhead();
    TFontconfigAhead(const TFontconfigAhead&) = delete;
    TFontconfigAhead& operator=(const TFontconfigAhead&) = delete;

    // Before anything asks for a face.
    void Wait();

private:
    std::thread FReading;
};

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
