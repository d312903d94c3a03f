// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TempFolder.h"

#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace zettlon;
using namespace testing_files;

namespace {

using WriteRecordFileTest = TempFolderTest;

// The C runtime on Windows sets the time of files only.
void SetFolderTime(const fs::path& folder, fs::file_time_type time)
{
#ifdef _WIN32
    // The system clock counts from 1970 and Windows file times count from 1601, both in steps of
    // 100 ns here. The first second of 1970 therefore gives exactly the added constant, and one
    // second later gives 10,000,000 more.
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(
                           std::chrono::file_clock::to_sys(time).time_since_epoch())
                           .count() +
                       116444736000000000LL; // 1601 to 1970 in 100 ns
    // The low 32 bits come first, then the high 32 bits. The first cast cuts the upper half off on
    // purpose.
    FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS, and the right to write
    // attributes is the one SetFileTime needs.
    const HANDLE handle = CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // The two null times leave the folder's time of making and of last access as they are.
    EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &written));
    CloseHandle(handle);
#else
    fs::last_write_time(folder, time);
#endif
}

} // namespace

TEST_F(WriteRecordFileTest, NewAndReplacedFilesHoldExactlyTheText)
{
    const fs::path target = Folder / "Ergebniss1.txt";
#ifndef _WIN32
    // The mask decides the mode of a new file: one asked for with 0666 comes out as 0644 under
    // 022. Setting it here makes the expected mode independent of the shell that starts the tests.
    const mode_t oldMask = umask(022);
#endif
    WriteRecordFile(target, kRecord);
#ifndef _WIN32
    // The mask belongs to the whole process, so it is put back at once, before the checks.
    umask(oldMask);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644)) << "a new file is readable for all";
#endif
    EXPECT_EQ(Read(target), kRecord);
    // The size comes from the file system, so it does not depend on how Read opens the file.
    EXPECT_EQ(fs::file_size(target), 127u);

#ifndef _WIN32
    // 0640 is not what a new file gets under the mask above, so a mode that was kept can be told
    // from one newly given.
    fs::permissions(target, fs::perms(0640));
#endif
    // The new text has 12 bytes and the old one 127, so any rest of the old content would show
    // behind it.
    WriteRecordFile(target, "zweiter Text");
    EXPECT_EQ(Read(target), "zweiter Text");
#ifndef _WIN32
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640)) << "a replaced file keeps its mode";
#endif

    // An empty text is a valid content: the file stays and shrinks to no bytes.
    WriteRecordFile(target, "");
    EXPECT_EQ(fs::file_size(target), 0u);

    // CR LF, a lone LF and no line end at the close must all come back byte for byte, with nothing
    // converted or added.
    const std::string noFinalLineEnd = "Die Auflistung der Daten beginnt.\r\nx\ny";
    // The names of file and folder go beyond ASCII and are spelled as UTF-8 bytes, so the encoding
    // of this source file does not matter.
    const std::string lodz = "\xC5\x81\xC3\xB3\x64\xC5\xBA.txt";
    fs::create_directory(Folder / U8("\xE8\xAA\xBF\xE6\x9F\xBB"));
    WriteRecordFile(Folder / U8("\xE8\xAA\xBF\xE6\x9F\xBB") / U8(lodz), noFinalLineEnd);
    EXPECT_EQ(Read(Folder / U8("\xE8\xAA\xBF\xE6\x9F\xBB") / U8(lodz)), noFinalLineEnd);
    // Only the direct entries are listed. The comparison of the whole set also shows that none of
    // the four saves left a temporary file in this folder.
    EXPECT_EQ(Entries(Folder), (std::set<std::string>{"Ergebniss1.txt", "\xE8\xAA\xBF\xE6\x9F\xBB"}));
}

TEST_F(WriteRecordFileTest, RelativePathIsTakenFromTheCurrentFolder)
{
    const fs::path before = fs::current_path();
    // The current folder is shared by the whole process. It is set back before the checks, also
    // because Windows does not remove a folder that is some process's current one.
    fs::current_path(Folder);
    WriteRecordFile("E1.txt", kRecord);
    // The folder "fehlt" is never made, so this save has to fail. The detour through ".." must be
    // gone from the message, which is expected to name fehlt/E2.txt once.
    const std::string message = MessageOf(fs::path("fehlt") / ".." / "fehlt" / "E2.txt", kRecord);
    fs::current_path(before);
    EXPECT_EQ(Read(Folder / "E1.txt"), kRecord);
    // The message names the full path.
    ExpectCreateError(message, Folder / "fehlt" / "E2.txt");
#ifndef _WIN32
    // In the user's language: German here.
    EXPECT_EQ(message, "Datei \"" + Str(Folder / "fehlt" / "E2.txt") +
                           "\" kann nicht erstellt werden. Datei oder Verzeichnis nicht gefunden");
#endif
}

TEST_F(WriteRecordFileTest, TargetThatCannotBeMadeIsLeftAsItWas)
{
    fs::create_directory(Folder / "Ordner.txt");
    // With a file in it the folder is not empty, so a save that cleared or replaced the folder
    // would be noticed.
    Put(Folder / "Ordner.txt" / "drin", kOld);
    Put(Folder / "datei", kOld);
    std::set<std::string> present = {"Ordner.txt", "datei"};
    struct Case {
        const char* name;
        fs::path target;
    };
    std::vector<Case> cases = {
        {"missing folder", Folder / "fehlt" / "E1.txt"},
        {"folder as target", Folder / "Ordner.txt"},
        {"file as folder", Folder / "datei" / "E1.txt"},
    };
#ifndef _WIN32
    // Opening a pipe for writing normally waits until somebody reads from it. A save that simply
    // opened the target would hang here instead of failing.
    ASSERT_EQ(mkfifo((Folder / "fifo.txt").c_str(), 0644), 0);
    present.insert("fifo.txt");
    cases.push_back({"pipe as target", Folder / "fifo.txt"});
#endif
    for (const auto& c : cases) {
        ExpectCreateError(MessageOf(c.target, kRecord), c.target);
        // The entries are compared after each case, so a temporary file left behind is reported
        // with the name of the case that left it.
        EXPECT_EQ(Entries(Folder), present) << c.name;
        EXPECT_EQ(Entries(Folder / "Ordner.txt"), std::set<std::string>{"drin"}) << c.name;
    }
    EXPECT_EQ(Read(Folder / "datei"), kOld);
    EXPECT_EQ(Read(Folder / "Ordner.txt" / "drin"), kOld);
}

TEST_F(WriteRecordFileTest, FileWithASecondNameHasBothNamesShowTheNewContent)
{
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    // Moving a new file over the target would split the pair: E1.txt would get the new record and
    // E1b.txt would keep the old one. Such a file has to be written in place.
    fs::create_hard_link(target, Folder / "E1b.txt");
    WriteRecordFile(target, kRecord);
    EXPECT_EQ(Read(target), kRecord);
    EXPECT_EQ(Read(Folder / "E1b.txt"), kRecord);
#ifndef _WIN32
    // The C runtime on Windows counts one name for every file.
    EXPECT_EQ(fs::hard_link_count(target), 2u);
#endif
    EXPECT_EQ(Entries(Folder), (std::set<std::string>{"E1.txt", "E1b.txt"}));
}

TEST_F(WriteRecordFileTest, TemporaryFilesOfInterruptedSavesAreRemovedAfterAnHour)
{
    // One reading of the clock serves for all files, so their ages do not shift against each other
    // while they are made.
    const auto now = fs::file_time_type::clock::now();
    const auto twoHoursAgo = now - std::chrono::hours(2);
    // Left by interrupted saves long ago: removed.
    const std::vector<std::string> stale = {".zettlon-0123456789ab.tmp", ".zettlon-ffffffffffff.tmp",
                                            ".zettlon-000000000000.tmp"};
    // Of a save under way, or written less than an hour ago: kept.
    const std::vector<std::pair<std::string, std::chrono::minutes>> fresh = {
        {".zettlon-aaaaaaaaaaaa.tmp", std::chrono::minutes(0)},
        {".zettlon-bbbbbbbbbbbb.tmp", std::chrono::minutes(50)}};
    // Not of the program's naming, however old: kept.
    const std::vector<std::string> others = {
        ".zettlon-ABCDEF012345.tmp", ".zettlon-123456789ab.tmp",   ".zettlon-123456789abcd.tmp",
        ".zettlon-123456789abg.tmp", "zettlon-223456789abc.tmp",   ".zettlon-323456789abc.tmp.bak",
        ".zettlon-423456789abc.txt", ".Zettlon-523456789abc.tmp",  ".zettlon-623456789abc",
        ".zettlon--723456789ab.tmp", "x.zettlon-823456789abc.tmp", "Ergebniss1.txt"};
    for (const auto& name : stale) {
        Put(Folder / name, "halb");
        // The time is set after the writing, since writing the file sets it to the present.
        fs::last_write_time(Folder / name, twoHoursAgo);
    }
    // The 50 minutes lie close below the hour, yet leave ten minutes for a slow run before the
    // file would count as stale.
    for (const auto& [name, age] : fresh) {
        Put(Folder / name, "halb");
        fs::last_write_time(Folder / name, now - age);
    }
    for (const auto& name : others) {
        Put(Folder / name, kOld);
        fs::last_write_time(Folder / name, twoHoursAgo);
    }
    // A folder of the naming is no file of a save.
    fs::create_directory(Folder / ".zettlon-cccccccccccc.tmp");
    // The folder is made as old as the stale files, so only its being a folder can keep it.
    SetFolderTime(Folder / ".zettlon-cccccccccccc.tmp", twoHoursAgo);
    // Another folder's are not this save's concern.
    fs::create_directory(Folder / "andere");
    // The name is one that is removed in the outer folder, so only the place differs.
    Put(Folder / "andere" / stale[0], "halb");
    fs::last_write_time(Folder / "andere" / stale[0], twoHoursAgo);

    // The save itself does the clearing; there is no separate call for it.
    WriteRecordFile(Folder / "Ergebniss2.txt", kRecord);

    // Three names here, two fresh ones and twelve others make 17 entries. The three stale names
    // are absent, and a wrong removal or a leftover would break the equality.
    std::set<std::string> expected = {"Ergebniss2.txt", ".zettlon-cccccccccccc.tmp", "andere"};
    for (const auto& [name, age] : fresh)
        expected.insert(name);
    expected.insert(others.begin(), others.end());
    EXPECT_EQ(Entries(Folder), expected);
    for (const auto& name : others)
        EXPECT_EQ(Read(Folder / name), kOld) << name;
    EXPECT_EQ(Entries(Folder / "andere"), std::set<std::string>{stale[0]});
    EXPECT_EQ(Read(Folder / "Ergebniss2.txt"), kRecord);

    // The folder is looked through at the first save into it in a run: a
    // later save does not read the whole series' folder again.
    Put(Folder / stale[1], "halb");
    // The first save removed this very name, so its survival now shows that the second save did
    // not look through the folder.
    fs::last_write_time(Folder / stale[1], twoHoursAgo);
    WriteRecordFile(Folder / "Ergebniss3.txt", kRecord);
    EXPECT_TRUE(fs::exists(Folder / stale[1]));
}

TEST_F(WriteRecordFileTest, FolderMadeAgainIsLookedThroughAgain)
{
    // A folder removed and made again under the same name, which on many
    // file systems gives it the old one's number too, is a new folder: its
    // first save looks through it.
#ifdef _WIN32
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        GTEST_SKIP() << "wine tells no folder's time of making (it gives the last write's) and gives a folder made "
                        "again the old one's number";
#endif
    const fs::path folder = Folder / "Reihe";
    const std::string stale = ".zettlon-0123456789ab.tmp";
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::create_directory(folder);
#ifndef _WIN32
    struct stat first {};
    ASSERT_EQ(stat(folder.c_str(), &first), 0);
#endif
    // The save before the removal is needed: it makes the program note the old folder as already
    // looked through.
    WriteRecordFile(folder / "Ergebniss1.txt", kRecord);
    fs::remove_all(folder);
    fs::create_directory(folder);
#ifndef _WIN32
    struct stat again {};
    ASSERT_EQ(stat(folder.c_str(), &again), 0);
    // Whether a number is used again is up to the file system, so a different one is only printed
    // and fails nothing.
    if (again.st_ino != first.st_ino)
        std::printf("the folder made again has another number (%llu, not %llu)\n",
                    static_cast<unsigned long long>(again.st_ino), static_cast<unsigned long long>(first.st_ino));
#endif
    Put(folder / stale, "halb");
    fs::last_write_time(folder / stale, twoHoursAgo);
    WriteRecordFile(folder / "Ergebniss1.txt", kRecord);
    // The stale file was put in after the folder was made again, so its absence shows a second
    // look at the same path.
    EXPECT_EQ(Entries(folder), std::set<std::string>{"Ergebniss1.txt"});
}
