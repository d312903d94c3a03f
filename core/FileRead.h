// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reading files and folders as the programs need it, one implementation per
// platform (FileReadPosix.cpp, FileReadWin32.cpp).

#include <filesystem>
#include <string>
#include <vector>

namespace zettlon::platform {

struct TReadOutcome {
    bool Ok = true;
    // The system's description of the failure, UTF-8, in the user's language
    // where the system has it.
    std::string Reason;
};

// The system's description of an error (an errno value on Linux, a Windows
// error code on Windows), UTF-8, in the user's language where the system has it.
std::string ErrorText(unsigned long error);

// Reads the whole file at path into bytes (replacing what bytes held).
TReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// The names of the entries of a folder, in no particular order, without "."
// and "..".
TReadOutcome ListFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path::string_type>& names);

// Whether two names of entries of one folder name the same entry as the file
// system compares them: exactly on Linux, regardless of case on Windows.
bool SameEntryName(const std::filesystem::path::string_type& a, const std::filesystem::path::string_type& b);

} // namespace zettlon::platform
