// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reading files and folders as the programs need it, one implementation per
// platform (FileReadPosix.cpp, FileReadWin32.cpp).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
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

// What makes a file the file it is, whatever name it is reached by: a
// symbolic link, a hard link, on Windows a short name or a name with a
// trailing dot. The device and the inode on Linux, the volume's serial number
// and the file index on Windows.
struct TFileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Index = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// The identity of the file at path, links followed; none when there is no
// such file or it cannot be looked at.
std::optional<TFileIdentity> IdentityOf(const std::filesystem::path& path);

struct TRegularRead : TReadOutcome {
    // Where Ok is true, one of these may still say why bytes stay empty: the
    // file is no regular file (a named pipe, a device, a socket), or it holds
    // more than the limit. Neither is read, so neither can make a reader wait.
    bool NotRegular = false;
    bool TooLarge = false;
    TFileIdentity Identity;
};

// Reads the file at path into bytes (replacing what bytes held) if it is a
// regular file of at most limit bytes; never waits for a writer that does not
// come. A folder is a failure with the system's reason, as with ReadWholeFile.
TRegularRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes);

// The names of the entries of a folder, in no particular order, without "."
// and "..".
TReadOutcome ListFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path::string_type>& names);

// Whether two names of entries of one folder name the same entry as the file
// system compares them: exactly on Linux, regardless of case on Windows.
bool SameEntryName(const std::filesystem::path::string_type& a, const std::filesystem::path::string_type& b);

} // namespace zettlon::platform
