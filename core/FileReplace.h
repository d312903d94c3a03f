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

// Puts bytes into the file at target, in place of what it held, or makes the
// file. A symbolic link as target has the file it points to written.
//
// Where that changes nothing a user can see but the content, the bytes go to
// a new hidden file ".zettlon-<12 hex digits>.tmp" in the target's folder,
// which gets the target's owner, group, extended attributes (ACLs among them)
// and permission bits, is flushed to the disk and renamed over the target in
// one step; then the folder is flushed. A save killed in the middle of that
// leaves the target old or new, never partial.
//
// An existing file is written in place instead (opened, emptied, written,
// flushed) where the rename would change more than the content or cannot be
// done though the file may be written: when the file has more than one name
// (hard links), when the new file cannot be given the file's owner, group,
// permission bits or extended attributes, when the folder refuses the new
// file or its rename for want of a right, for being read-only or because the
// target is a mount point, and when the file system has no inodes left but
// room for the bytes. A full disk or quota never leads to writing in place.
// On Windows only hard links and refusals (access denied, sharing violation)
// lead there; a file another program holds open is then not opened, and its
// sharing violation is the create error.
//
// What the outcome says:
// - Done: the target holds the bytes. Where the folder cannot be flushed (the
//   user may not read it, or its file system cannot flush folders) the save
//   is done all the same.
// - CreateFailed: nothing was written; the target is as it was, and no
//   temporary file is left.
// - WriteFailed, on the way with the rename, when the bytes could not all be
//   written or flushed (a full disk): the temporary file is removed and the
//   target is as it was.
// - WriteFailed, on the way with the rename, when the folder flush after the
//   rename failed: the target holds the new bytes, but they are not known to
//   be on the disk; after a crash the old content may be back.
// - WriteFailed, in place: the file holds the bytes that were written, which
//   may be fewer than all, and nothing of its old content.
// Saving again after any failure is safe: it writes the whole file anew.
//
// Every save also removes, in the target's folder, files of the temporary
// naming last written more than an hour ago: those of interrupted saves.
TReplaceOutcome ReplaceFileDurably(const std::filesystem::path& target, std::string_view bytes);

// The path made absolute and normalised, as the user should read it.
std::filesystem::path FullPath(const std::filesystem::path& path);

std::string PathToUtf8(const std::filesystem::path& path);

} // namespace zettlon::platform
