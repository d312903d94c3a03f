// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The file system as the program needs it, one implementation per platform
// (FileReplacePosix.cpp, FileReplaceWin32.cpp).

#include <filesystem>
#include <string>
#include <string_view>

namespace zettlon::platform {

enum class TReplaceResult { Done, CreateFailed, WriteFailed };

struct TReplaceOutcome {
    TReplaceResult Result = TReplaceResult::Done;
    // The system's description of the failure, UTF-8, in the user's language
    // where the system has it.
    std::string Reason;
};

// Replaces the content of the file at target with bytes, or makes the file:
// the bytes go to a new temporary file in the same folder, which is flushed to
// the disk and renamed over the target in one step. On failure the temporary
// file is gone and the target is as it was. A symbolic link as target has the
// file it points to replaced; a replaced file keeps its permission bits.
TReplaceOutcome ReplaceFileDurably(const std::filesystem::path& target, std::string_view bytes);

// The path made absolute and normalised, as the user should read it.
std::filesystem::path FullPath(const std::filesystem::path& path);

std::string PathToUtf8(const std::filesystem::path& path);

} // namespace zettlon::platform
