// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// What only Windows has: device names in every folder, files held open
// without sharing, and the read-only attribute.

#include "TempFolder.h"

#include <windows.h>

using namespace zettlon;
using namespace testing_files;

namespace {

using Win32FileTest = TempFolderTest;

} // namespace

TEST_F(Win32FileTest, DeviceNamesAreRefusedBeforeAnythingIsWritten)
{
    const char* devices[] = {"COM1.txt", "com9.txt", "nul.txt", "NUL", "Aux", "AUX.txt", "con.tar.gz",
                             "LPT1", "PRN.txt", "COM\xC2\xB9.txt", "CON .txt"};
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
