// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// What only Windows has: device names in every folder, files held open
// without sharing, the read-only, hidden and system attributes, and saves
// ended by another process.

#include "SaveLoop.h"
#include "TempFolder.h"

#include <windows.h>

#include <vector>

using namespace zettlon;
using namespace testing_files;

namespace {

using Win32FileTest = TempFolderTest;

// The system's description of an error as the create error ends with it.
std::string SystemText(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer) {
        text.resize(
            static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, buffer, int(length), nullptr, 0, nullptr, nullptr)));
        WideCharToMultiByte(CP_UTF8, 0, buffer, int(length), text.data(), int(text.size()), nullptr, nullptr);
        LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '.' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// This test program started again with the option, for the file named in
// the environment variable, reading the input given; true once it has
// answered "y" on its output.
bool StartSelf(const wchar_t* option, const wchar_t* variable, const fs::path& file, HANDLE input,
               PROCESS_INFORMATION& process, BOOL& started)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readyRead = nullptr, readyWrite = nullptr;
    if (!CreatePipe(&readyRead, &readyWrite, &inherit, 0))
        return false;
    SetHandleInformation(readyRead, HANDLE_FLAG_INHERIT, 0);
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::wstring command = L"\"" + self + L"\" " + option;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = readyWrite;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    SetEnvironmentVariableW(variable, file.c_str());
    started =
        CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(variable, nullptr);
    CloseHandle(readyWrite);
    char answer = 0;
    DWORD count = 0;
    const bool ready = started && ReadFile(readyRead, &answer, 1, &count, nullptr) && count == 1 && answer == 'y';
    CloseHandle(readyRead);
    return ready;
}

// Another process, this test program started with --hold-file, that holds
// the file open without sharing until it is let go.
class THolder {
public:
    explicit THolder(const fs::path& file)
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE goRead = nullptr;
        if (!CreatePipe(&goRead, &go_, &inherit, 0))
            return;
        SetHandleInformation(go_, HANDLE_FLAG_INHERIT, 0);
        holding_ = StartSelf(L"--hold-file", L"ZETTLON_HOLD_FILE", file, goRead, process_, started_);
        CloseHandle(goRead);
    }
    ~THolder() { LetGo(); }

    bool Holding() const { return holding_; }

    // Ends the other process; true once it has ended by itself.
    bool LetGo()
    {
        if (go_) {
            CloseHandle(go_);
            go_ = nullptr;
        }
        if (!started_)
            return false;
        started_ = false;
        const bool ended = WaitForSingleObject(process_.hProcess, 30000) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        return ended;
    }

private:
    HANDLE go_ = nullptr;
    PROCESS_INFORMATION process_{};
    BOOL started_ = FALSE;
    bool holding_ = false;
};

// Another process, this test program started with --save-loop, that saves
// the file over and over until it is ended.
class TSaver {
public:
    explicit TSaver(const fs::path& file)
    {
        saving_ =
            StartSelf(L"--save-loop", L"ZETTLON_SAVE_FILE", file, GetStdHandle(STD_INPUT_HANDLE), process_, started_);
    }
    ~TSaver() { Kill(); }

    bool Saving() const { return saving_; }

    // Ends the process where it is, as a power cut or the task manager does.
    void Kill()
    {
        if (!started_)
            return;
        started_ = FALSE;
        TerminateProcess(process_.hProcess, 9);
        WaitForSingleObject(process_.hProcess, 30000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }

private:
    PROCESS_INFORMATION process_{};
    BOOL started_ = FALSE;
    bool saving_ = false;
};

} // namespace

TEST_F(Win32FileTest, ReplacedFileKeepsItsAttributes)
{
    // A record marked hidden and system (as a school's backup tool or an
    // administrator may mark it) is replaced, not written in place, and
    // keeps the marks.
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), marks));
    ASSERT_EQ(GetFileAttributesW(target.c_str()) & marks, marks);
    WriteRecordFile(target, kRecord);
    EXPECT_EQ(Read(target), kRecord);
    EXPECT_EQ(GetFileAttributesW(target.c_str()) & marks, marks);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});

    // A file without marks gets none.
    const fs::path plain = Folder / "E2.txt";
    Put(plain, kOld);
    ASSERT_TRUE(SetFileAttributesW(plain.c_str(), FILE_ATTRIBUTE_NORMAL));
    WriteRecordFile(plain, kRecord);
    EXPECT_EQ(Read(plain), kRecord);
    EXPECT_EQ(GetFileAttributesW(plain.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u);
}

TEST_F(Win32FileTest, LinkedFileEndedMidWriteIsWholeInTheFileOrItsCopy)
{
    // A file with a second name is written in place; its save ended at any
    // moment leaves the old or the new record whole in the file or in the
    // copy beside it, and the next save that ends removes the copy.
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    ASSERT_TRUE(CreateHardLinkW((Folder / "E1b.txt").c_str(), target.c_str(), nullptr));
    int partial = 0;
    for (int round = 0; round < 20; ++round) {
        {
            TSaver saver(target);
            ASSERT_TRUE(saver.Saving()) << "round " << round;
            Sleep(static_cast<DWORD>(5 + (round * 37) % 60));
            saver.Kill();
        }
        ASSERT_TRUE(WholeInFileOrCopy(target, Folder / "E1b.txt", partial)) << "round " << round;
    }
    std::printf("%d of 20 ends left the file partial, its copy whole\n", partial);
    EXPECT_EQ(MessageOf(target, kRecord), "");
    EXPECT_EQ(Read(Folder / "E1b.txt"), kRecord);
    EXPECT_TRUE(CopiesIn(Folder).empty());
}

TEST_F(Win32FileTest, DeviceNamesAreRefusedBeforeAnythingIsWritten)
{
    const char* devices[] = {"COM1.txt", "com9.txt", "nul.txt",         "NUL",     "Aux", "AUX.txt", "con.tar.gz",
                             "LPT1",     "PRN.txt",  "COM\xC2\xB9.txt", "CON .txt"};
    for (const char* name : devices) {
        const fs::path target = Folder / U8(name);
        ExpectCreateError(MessageOf(target, kRecord), target);
        EXPECT_TRUE(Entries(Folder).empty()) << name;
    }
    // Names that only begin like a device are ordinary files.
    for (const char* name : {"COM10.txt", "Com.txt", "console.txt", "NULL.txt", "COM0.txt"}) {
        WriteRecordFile(Folder / name, kRecord);
        EXPECT_EQ(Read(Folder / name), kRecord) << name;
    }
}

TEST_F(Win32FileTest, FileHeldOpenWithoutSharingKeepsItsContent)
{
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string message = MessageOf(target, kRecord);
    CloseHandle(held);
    ExpectCreateError(message, target);
    EXPECT_EQ(message,
              "Datei \"" + Str(target) + "\" kann nicht erstellt werden. " + SystemText(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});

    // Once the other program lets go, the save succeeds.
    WriteRecordFile(target, kRecord);
    EXPECT_EQ(Read(target), kRecord);
}

TEST_F(Win32FileTest, ReadOnlyFileIsNotReplaced)
{
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectCreateError(MessageOf(target, kRecord), target);
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});
}

TEST_F(Win32FileTest, FileAnotherProgramHoldsGivesTheSharingViolation)
{
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    THolder holder(target);
    ASSERT_TRUE(holder.Holding());
    const std::string message = MessageOf(target, kRecord);
    EXPECT_EQ(message,
              "Datei \"" + Str(target) + "\" kann nicht erstellt werden. " + SystemText(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(SystemText(ERROR_SHARING_VIOLATION).empty());
    ASSERT_TRUE(holder.LetGo());
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});

    // Once the other program lets go, the save succeeds.
    WriteRecordFile(target, kRecord);
    EXPECT_EQ(Read(target), kRecord);
}

TEST_F(Win32FileTest, PathsUpToTheLengthLimit)
{
    // A target in a folder of the longest path the system makes a folder
    // with (MAX_PATH - 12, with its closing zero), with a short name: the
    // temporary file's path would pass MAX_PATH, yet the save works. (Wine
    // has no such limit: there the test passes whatever the temporary path.)
    const std::string name = "E1.txt";
    const size_t longestFolder = MAX_PATH - 12 - 1;
    fs::path deep = Folder;
    for (size_t rest = longestFolder - Str(deep).size(); rest > 0;) {
        size_t part = std::min<size_t>(60, rest - 1);
        if (rest - part - 1 == 1)
            --part;
        deep /= std::string(part, 'd');
        ASSERT_TRUE(fs::create_directory(deep)) << Str(deep).size();
        rest -= part + 1;
    }
    ASSERT_EQ(Str(deep).size(), longestFolder);
    const fs::path target = deep / name;
    ASSERT_LT(Str(target).size() + 1, size_t(MAX_PATH));
    ASSERT_GT(Str(deep / ".zettlon-0123456789ab.tmp").size() + 1, size_t(MAX_PATH));
    EXPECT_EQ(MessageOf(target, kRecord), "") << "new file";
    EXPECT_EQ(MessageOf(target, "zweiter Text"), "") << "replaced file";
    EXPECT_EQ(Read(target), "zweiter Text");
    EXPECT_EQ(Entries(deep), std::set<std::string>{name});
}
