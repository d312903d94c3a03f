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
inline constexpr std::string_view RecordLastLine = "Die Auflistung der Daten ist beendet.";

// The record's lines in order, without line ends.
std::vector<std::string> ComposeRecord(const TEntrySheet& sheet);

// The lines as one text, each line followed by CR LF.
std::string RecordText(const std::vector<std::string>& lines);

// Writes the text, byte for byte, to the file at path. The file is replaced as
// a whole or not at all: the bytes go to a new file in the same folder, which
// is flushed to the disk and then renamed over the target. Throws
// EZettlonError with "Datei "<full path>" kann nicht erstellt werden. <reason>"
// or "Stream-Schreibfehler"; after a failure the target is as it was.
void WriteRecordFile(const std::filesystem::path& path, std::string_view text);

} // namespace zettlon
