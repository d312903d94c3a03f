// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Console.h"

#include "FileRead.h"

#include <windows.h>

#include <algorithm>

namespace zettlon::platform {

// Looks up the standard handle on each call and lets GetConsoleMode tell what it is: success means
// a console, failure a file or a pipe. A console gets UTF-16 through WriteConsoleW, anything else
// the raw bytes through WriteFile, both in loops that advance by the count reported as written.
bool WriteStream(TStream stream, std::string_view bytes, std::string& reason)
{
    const HANDLE handle = GetStdHandle(stream == TStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
        // A process without this stream gets a null handle and perhaps no error code, so
        // ERROR_INVALID_HANDLE fills in for 0.
        reason = ErrorText(GetLastError() ? GetLastError() : ERROR_INVALID_HANDLE);
        return false;
    }
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console shows characters, whatever its code page.
        const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        std::wstring text(static_cast<size_t>(size), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
        std::wstring_view rest = text;
        while (!rest.empty()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(rest.size(), 8192));
            // Zero characters written counts as a failure, since rest would not shrink and the
            // loop would not end.
            if (!WriteConsoleW(handle, rest.data(), chunk, &written, nullptr) || written == 0) {
                reason = ErrorText(GetLastError());
                return false;
            }
            rest.remove_prefix(written);
        }
        return true;
    }
    while (!bytes.empty()) {
        DWORD written = 0;
        // The count has to fit a 32-bit DWORD, so a 3 GiB view takes at least three calls.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
            reason = ErrorText(GetLastError());
            return false;
        }
        if (written == 0) {
            reason = ErrorText(ERROR_DISK_FULL);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool IsTerminal(TStream stream)
{
    const HANDLE handle = GetStdHandle(stream == TStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

} // namespace zettlon::platform
