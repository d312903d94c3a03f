// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The result record of one questionnaire and the file it is saved to.

#include "EntrySheet.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zettlon {

inline constexpr std::string_view RecordFirstLine = "Die Auflistung der Daten beginnt.";
// Between the question and the answer of every answer line.
inline constexpr std::string_view RecordSeparator = " = ";
inline constexpr std::string_view RecordLastLine = "Die Auflistung der Daten ist beendet.";

// The record's lines in order, without line ends.
std::vector<std::string> ComposeRecord(const TEntrySheet& sheet);

// The lines as one text, each line followed by CR LF.
std::string RecordText(const std::vector<std::string>& lines);

// Writes the text, byte for byte, to the file at path, as
// platform::ReplaceFileDurably describes: by a flushed temporary file renamed
// over the target where that changes nothing but the content, else in place.
// Throws EZettlonError with
// - "Datei "<full path>" kann nicht erstellt werden. <reason>" when nothing
//   was written: the file is as it was;
// - "Stream-Schreibfehler" when the bytes could not all be written and
//   flushed: by the temporary file, the file is as it was, unless only the
//   flush of the folder after the rename failed, and then the file holds the
//   new text, not known to be on the disk; in place, the file holds the bytes
//   that were written and nothing of its old content.
// Saving again after either is safe.
void WriteRecordFile(const std::filesystem::path& path, std::string_view text);

} // namespace zettlon
