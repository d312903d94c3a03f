// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The file system as the program needs it, one implementation per platform
// (FileReplacePosix.cpp, FileReplaceWin32.cpp).

#include "FileContent.h"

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

// Puts bytes into the file at path, in place of what it held, or makes the
// file. A symbolic link as path has the file it points to written.
//
// Where that changes nothing a user can see but the content, the bytes go to
// a new hidden file ".zettlon-<12 hex digits>.tmp" in the file's folder,
// which gets the file's owner, group, extended attributes (ACLs among them)
// and permission bits, is flushed to the disk and renamed over the file in
// one step; then the folder is flushed. A save killed in the middle of that
// leaves the file old or new, never partial. What the new file is given is
// read from the file under the name at that moment, so that a file another
// program replaced in between (another window's save, a sync client) is
// replaced by the rename all the same: a file with one name is never
// written in place for that.
//
// An existing file is written in place instead where the rename would
// change more than the content or cannot be done though the file may be
// written: when the file has more than one name (hard links), when the new
// file cannot be given the file's owner, group, permission bits or extended
// attributes, when the folder refuses the new file or its rename for want of
// a right, for being read-only or because the file is a mount point, when a
// file made in the folder could not be removed again (append-only), and when
// the file system has no inodes left but room for the bytes. A full disk or
// quota never leads to writing in place. On Windows only hard links and
// refusals (access denied, sharing violation) lead there; a file another
// program holds open is then not opened, and its sharing violation is the
// create error.
//
// In place, the old content is first kept in a copy beside the file,
// ".zettlon-kopie-<16 hex digits that name the file>.txt", whole under that
// name and flushed; then room for the new bytes is reserved, so that a full
// disk, a quota or a file size limit fails while the old content is still
// there; then the bytes are written, the rest cut off, the file flushed and
// the copy removed. A save killed in the middle leaves the old or the new
// content whole in the file or in the copy. A copy an interrupted save left
// is kept by the next in-place save of that file as it is, and removed once
// that save's bytes are flushed. There is no copy where the folder takes no
// new file or could not let it go again, or the file cannot be read.
//
// What the outcome says:
// - Done: the file holds the bytes. Where the folder cannot be flushed (the
//   user may not read it, or its file system cannot flush folders) the save
//   is done all the same.
// - CreateFailed: nothing was written; the file is as it was, and no
//   temporary file is left.
// - WriteFailed, on the way with the rename, when the bytes could not all be
//   written or flushed (a full disk): the temporary file is removed and the
//   file is as it was.
// - WriteFailed, on the way with the rename, when the folder flush after the
//   rename failed: the file holds the new bytes, but they are not known to
//   be on the disk; after a crash the old content may be back.
// - WriteFailed, in place, when the copy or the reservation found no room:
//   the file is as it was, and no copy of this save is left.
// - WriteFailed, in place, when the bytes could not all be written or
//   flushed after that (an I/O error): the file holds what was written, and
//   the copy beside it the old content.
// Saving again after any failure is safe: it writes the whole file anew.
//
// Every save also removes, in the file's folder, files of the temporary
// naming last written more than an hour ago: those of interrupted saves.
TReplaceOutcome ReplaceFileDurably(const std::filesystem::path& path, std::string_view bytes);

// The same with the content made while it is written: its pieces go into the
// new file one by one, and a file too large to be held whole need not be.
// Where the file is written in place instead, the content is first made
// whole. Should making it throw, the file is as it was and no temporary file
// is left.
TReplaceOutcome ReplaceFileDurably(const std::filesystem::path& path, const TContent& content);

// The path made absolute and normalised, as the user should read it.
std::filesystem::path FullPath(const std::filesystem::path& path);

std::string PathToUtf8(const std::filesystem::path& path);

} // namespace zettlon::platform
