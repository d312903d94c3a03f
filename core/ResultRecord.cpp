// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ResultRecord.h"

#include "FileReplace.h"
#include "ZettlonError.h"

namespace zettlon {

// Turns a filled entry sheet into the text of a record and puts that text on the disk.
// ComposeRecord gathers the lines, RecordText joins them into one string, and WriteRecordFile
// hands such a string to platform::ReplaceFileDurably and turns a failed outcome into an
// EZettlonError. The functions keep no state of their own between calls.
std::vector<std::string> ComposeRecord(const TEntrySheet& sheet)
{
    std::vector<std::string> lines;
    lines.emplace_back(RecordFirstLine);
    for (int i = 1; i <= TextSlotCount; ++i) {
        const auto& slot = sheet.TextSlot(i);
        if (!slot.Answer.empty())
            lines.push_back(slot.Caption + std::string(RecordSeparator) + slot.Answer);
    }
    for (int j = 1; j <= YesNoSlotCount; ++j) {
        const auto& slot = sheet.YesNoSlot(j);
        // A slot that is neither yaYes nor yaNo adds no line, just as an empty text answer adds
        // none.
        if (slot.Answer == yaYes)
            lines.push_back(slot.Caption + std::string(RecordSeparator) + "Ja");
        else if (slot.Answer == yaNo)
            lines.push_back(slot.Caption + std::string(RecordSeparator) + "Nein");
    }
    // SplitRecordUtf8 ends the answers at the first empty line and reports a fault if there is
    // none.
    lines.emplace_back();
    lines.emplace_back(RecordLastLine);
    return lines;
}

std::string RecordText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

namespace {

// The system's description without trailing blanks, line breaks and full stops.
std::string CleanReason(std::string reason)
{
    // The window's handler adds the final full stop, so "Kein Zugriff.\r\n" must become "Kein
    // Zugriff" first.
    while (!reason.empty() &&
           (reason.back() == ' ' || reason.back() == '\r' || reason.back() == '\n' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

} // namespace

void WriteRecordFile(const std::filesystem::path& path, std::string_view text)
{
    const auto outcome = platform::ReplaceFileDurably(path, text);
    switch (outcome.Result) {
    case platform::TReplaceResult::Done:
        return;
    case platform::TReplaceResult::CreateFailed:
        throw EZettlonError("Datei \"" + platform::PathToUtf8(platform::FullPath(path)) +
                            "\" kann nicht erstellt werden. " + CleanReason(outcome.Reason));
    case platform::TReplaceResult::WriteFailed:
        throw EZettlonError("Stream-Schreibfehler");
    }
}

} // namespace zettlon
