// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The standard output and error of a console program, one implementation per
// platform (ConsolePosix.cpp, ConsoleWin32.cpp).

#include <string>
#include <string_view>

namespace zettlon::platform {

enum class TStream { Output, Error };

// Writes the bytes to the stream, all of them. Where the stream is a Windows
// console the bytes are taken as UTF-8 and shown as characters; anywhere else
// (a file, a pipe, a Linux terminal) they go out unchanged. Returns false with
// the system's description of the failure in reason.
bool WriteStream(TStream stream, std::string_view bytes, std::string& reason);

// Whether the stream goes to a terminal or a Windows console, where a person
// reads it, rather than to a file or a pipe.
bool IsTerminal(TStream stream);

} // namespace zettlon::platform
