// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A fresh folder for each file test, and what the tests read and write there.

#include "ResultRecord.h"
#include "SaveLoop.h"
#include "ZettlonError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace testing_files {

namespace fs = std::filesystem;

// The bytes are single-byte text, not UTF-8: \xFC is one byte for ü. With CR LF line ends the
// record is 127 bytes.
inline const std::string kRecord = "Die Auflistung der Daten beginnt.\r\nKlasse = 9b\r\nW\xFCnsche = mehr Sport\r\n"
                                   "Zufrieden = Ja\r\n\r\nDie Auflistung der Daten ist beendet.\r\n";
inline const std::string kOld = "alter Inhalt\r\n";

inline std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as "", the same as an empty one.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Put(const fs::path& p, const std::string& bytes)
{
    // An existing file is emptied and rewritten, not replaced, so its other hard links show the
    // new bytes too.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const auto name = e.path().filename().u8string();
        names.insert(std::string(name.begin(), name.end()));
    }
    return names;
}

inline fs::path U8(const std::string& s)
{
    // Through char8_t the bytes are taken as UTF-8 on each platform, not in the native narrow
    // encoding.
    return fs::path(std::u8string(s.begin(), s.end()));
}

inline std::string Str(const fs::path& p)
{
    const auto s = p.u8string();
    return std::string(s.begin(), s.end());
}

// The message WriteRecordFile fails with, or "" when it succeeds.
inline std::string MessageOf(const fs::path& target, const std::string& text)
{
    // Other exception types pass through and fail the calling test.
    try {
        zettlon::WriteRecordFile(target, text);
    } catch (const zettlon::EZettlonError& e) {
        return e.what();
    }
    return "";
}

// The copies of the old content that saves written in place keep beside a file.
inline std::vector<std::string> CopiesIn(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& name : Entries(folder)) {
        if (name.rfind(".zettlon-kopie-", 0) == 0)
            found.push_back(name);
    }
    return found;
}

// After saves of the texts of SaveLoopText to a file with a second name were
// ended at a random moment: both names show one content, and where that is
// not the old or a new record whole, the one copy beside the file is.
// partial counts the times the file itself was not whole.
inline ::testing::AssertionResult WholeInFileOrCopy(const fs::path& file, const fs::path& second, int& partial)
{
    const auto whole = [](const std::string& content) {
        return content == kOld || content == SaveLoopText(0) || content == SaveLoopText(1);
    };
    const std::string content = Read(file);
    if (Read(second) != content)
        return ::testing::AssertionFailure() << "the two names show two contents";
    const auto copies = CopiesIn(file.parent_path());
    if (copies.size() > 1)
        return ::testing::AssertionFailure() << copies.size() << " copies";
    if (whole(content))
        return ::testing::AssertionSuccess();
    ++partial;
    if (copies.empty())
        return ::testing::AssertionFailure() << content.size() << " bytes in the file and no copy";
    const std::string kept = Read(file.parent_path() / U8(copies.front()));
    if (!whole(kept))
        return ::testing::AssertionFailure()
               << content.size() << " bytes in the file, " << kept.size() << " in the copy";
    return ::testing::AssertionSuccess();
}

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        Folder = fs::temp_directory_path() / ("zettlon-test-" + std::to_string(random()) + std::to_string(random()));
        ASSERT_TRUE(fs::create_directory(Folder));
        // canonical needs an existing path, so it follows the creation; it resolves links in the
        // temp path.
        Folder = fs::canonical(Folder);
    }

    void TearDown() override
    {
        // With an error code, a failed cleanup neither throws nor fails the test.
        std::error_code ec;
        fs::remove_all(Folder, ec);
    }

    // The create error for the full path shown, with a reason of the system's.
    static void ExpectCreateError(const std::string& message, const fs::path& shown)
    {
        const std::string prefix = "Datei \"" + Str(shown) + "\" kann nicht erstellt werden. ";
        // Stops here on a mismatch, as substr below would throw for a message shorter than the
        // prefix.
        ASSERT_EQ(message.substr(0, prefix.size()), prefix) << message;
        const std::string reason = message.substr(prefix.size());
        EXPECT_FALSE(reason.empty()) << message;
        // The reason must not end in a space, full stop or line break: "Zugriff verweigert.\r\n"
        // gives 17 against 20 and fails. An empty reason would pass, npos equalling 0 - 1, hence
        // the check above.
        EXPECT_EQ(reason.find_last_not_of(" .\r\n"), reason.size() - 1) << message;
    }

    fs::path Folder;
};

} // namespace testing_files
