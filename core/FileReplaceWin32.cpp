// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileReplace.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <random>

namespace zettlon::platform {

namespace {

namespace fs = std::filesystem;

std::string Utf8(const wchar_t* text, int length)
{
    if (length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// The system's description, in the user's language.
std::string SystemErrorText(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || !buffer)
        return "Systemfehler " + std::to_string(error);
    std::string text = Utf8(buffer, static_cast<int>(length));
    LocalFree(buffer);
    return text;
}

TReplaceOutcome Failure(TReplaceResult result, DWORD error)
{
    return {result, SystemErrorText(error)};
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 (the digits also as
// superscripts) name devices in every folder, whatever extension follows.
bool IsDeviceName(const fs::path& path)
{
    std::wstring name = path.filename().native();
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.'))
        name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return std::towupper(c); });
    if (name == L"CON" || name == L"PRN" || name == L"AUX" || name == L"NUL" || name == L"CONIN$" ||
        name == L"CONOUT$")
        return true;
    if (name.size() != 4 || (name.compare(0, 3, L"COM") != 0 && name.compare(0, 3, L"LPT") != 0))
        return false;
    const wchar_t digit = name[3];
    return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

// An existing target that is not a file on a disk (a device, a pipe) is refused.
bool IsOtherThanDiskFile(const fs::path& target)
{
    const HANDLE handle = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type != FILE_TYPE_DISK;
}

HANDLE CreateTemporary(const fs::path& folder, fs::path& name, DWORD& error)
{
    static std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t suffix[40];
        swprintf(suffix, 40, L".zettlon-%012llx.tmp", static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
        name = folder / suffix;
        const HANDLE handle =
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE handle, std::string_view bytes, DWORD& error)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
            error = GetLastError();
            return false;
        }
        if (written == 0) {
            error = ERROR_DISK_FULL;
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Virus scanners and indexers hold new files open for a moment.
bool MoveOver(const fs::path& from, const fs::path& to, DWORD& error)
{
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        error = GetLastError();
        if (attempt == 4 || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION))
            return false;
        Sleep(50);
    }
}

} // namespace

TReplaceOutcome ReplaceFileDurably(const fs::path& path, std::string_view bytes)
{
    if (IsDeviceName(path))
        return Failure(TReplaceResult::CreateFailed, ERROR_INVALID_NAME);
    const fs::path target = FullPath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // A folder, or a write-protected file, is not replaced.
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            return Failure(TReplaceResult::CreateFailed, ERROR_ACCESS_DENIED);
        if (IsOtherThanDiskFile(target))
            return Failure(TReplaceResult::CreateFailed, ERROR_INVALID_NAME);
    }

    fs::path temporary;
    DWORD error = 0;
    const HANDLE handle = CreateTemporary(target.parent_path(), temporary, error);
    if (handle == INVALID_HANDLE_VALUE)
        return Failure(TReplaceResult::CreateFailed, error);
    bool written = GetFileType(handle) == FILE_TYPE_DISK || (error = ERROR_INVALID_NAME, false);
    written = written && WriteAll(handle, bytes, error);
    if (written && !FlushFileBuffers(handle)) {
        error = GetLastError();
        written = false;
    }
    if (!CloseHandle(handle) && written) {
        error = GetLastError();
        written = false;
    }
    if (!written) {
        DeleteFileW(temporary.c_str());
        return Failure(TReplaceResult::WriteFailed, error);
    }
    if (!MoveOver(temporary, target, error)) {
        DeleteFileW(temporary.c_str());
        return Failure(TReplaceResult::CreateFailed, error);
    }
    return {};
}

fs::path FullPath(const fs::path& path)
{
    // The system would give a device's own name (\\.\COM1); the user reads the one chosen.
    if (IsDeviceName(path) && path.has_filename())
        return FullPath(path.has_parent_path() ? path.parent_path() : fs::path(L".")) / path.filename();
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return fs::path(full);
}

std::string PathToUtf8(const fs::path& path)
{
    const auto& native = path.native();
    return Utf8(native.c_str(), static_cast<int>(native.size()));
}

} // namespace zettlon::platform
