// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window for code that shows it and reaches it through its widgets
// (by their object names) and through its wizard (WizardOf in Wizard.h): the
// program's start and the window tests. Its class, TForm1 in Unit1.h, stays
// with the code that needs its members, so that a change there rebuilds that
// code alone.

#include <QWidget>

#include <memory>

// A new main window, not yet shown; it is the run's Form1 from now on.
std::unique_ptr<QWidget> MakeMainForm();
