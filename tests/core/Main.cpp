// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include "ResultRecord.h"
#include "SaveLoop.h"
#include "ZettlonError.h"

#include <windows.h>

// core_tests --hold-file: another program for the tests, which holds the file
// named by ZETTLON_HOLD_FILE open for reading and writing without sharing,
// writes "y" once it does ("n" if it cannot) and lets go when its input ends.
static int HoldFile()
{
    std::wstring path(32768, L'\0');
    path.resize(GetEnvironmentVariableW(L"ZETTLON_HOLD_FILE", path.data(), static_cast<DWORD>(path.size())));
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    const char answer = file != INVALID_HANDLE_VALUE ? 'y' : 'n';
    DWORD count = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), &answer, 1, &count, nullptr);
    char byte = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &count, nullptr) && count > 0) {
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return answer == 'y' ? 0 : 1;
}

// core_tests --save-loop: another program for the tests, which saves the
// file named by ZETTLON_SAVE_FILE over and over, by turns the two texts of
// SaveLoopText, and writes "y" before it starts, until it is ended.
static int SaveLoop()
{
    std::wstring path(32768, L'\0');
    path.resize(GetEnvironmentVariableW(L"ZETTLON_SAVE_FILE", path.data(), static_cast<DWORD>(path.size())));
    DWORD count = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "y", 1, &count, nullptr);
    for (int i = 0;; ++i) {
        try {
            zettlon::WriteRecordFile(path, SaveLoopText(i % 2));
        } catch (const zettlon::EZettlonError&) {
        }
    }
}
#endif

// The system's error texts are checked in German, which the program shows to
// a German user; the environment decides the language, so it is set here.
int main(int argc, char** argv)
{
#ifdef _WIN32
    if (argc == 2 && std::strcmp(argv[1], "--hold-file") == 0)
        return HoldFile();
    if (argc == 2 && std::strcmp(argv[1], "--save-loop") == 0)
        return SaveLoop();
#endif
#ifndef _WIN32
    setenv("LANG", "C.UTF-8", 1);
    setenv("LANGUAGE", "de", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
