// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// zettlon-tabelle: a series of record files as one table, a report on it, and
// the comparison of two series typed from the same questionnaires.

#include "Table.h"

#include <string>
#include <vector>

namespace zettlon::tabelle {

// Exit statuses.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFaulty = 1; // faulty records left out, or the series differ
inline constexpr int ExitFailed = 2; // wrong call, nothing to read, an unreadable file, output not written

// Runs the program on its arguments (UTF-8, without the program's name).
// What goes to standard output is handed to output, only once all is read,
// the table in pieces as it is made; when output fails, the run ends with
// ExitFailed and the caller says why. The messages for standard error are
// in err. Where standard output is a terminal or a console, the table has no
// byte-order mark and shows its control characters visibly.
int Run(const std::vector<std::string>& arguments, const TWrite& output, std::string& err, bool outputIsTerminal);

// The same with standard output's text in out.
int Run(const std::vector<std::string>& arguments, std::string& out, std::string& err, bool outputIsTerminal = false);

} // namespace zettlon::tabelle
