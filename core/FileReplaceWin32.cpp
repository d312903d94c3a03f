// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileReplace.h"

#include "FileRead.h"
#include "TemporaryName.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <mutex>
#include <random>
#include <set>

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

TReplaceOutcome Failure(TReplaceResult result, DWORD error)
{
    return {result, ErrorText(error)};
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
    if (name == L"CON" || name == L"PRN" || name == L"AUX" || name == L"NUL" || name == L"CONIN$" || name == L"CONOUT$")
        return true;
    if (name.size() != 4 || (name.compare(0, 3, L"COM") != 0 && name.compare(0, 3, L"LPT") != 0))
        return false;
    const wchar_t digit = name[3];
    return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

// A path that the system takes as it is, without the length limit of
// MAX_PATH, so that the temporary file's longer name never fails where the
// target's own would not. The path is full and normalised already.
std::wstring LongPath(const fs::path& full)
{
    const std::wstring& path = full.native();
    if (path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0)
        return path;
    if (path.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

struct TExisting {
    bool OnDisk = true;
    DWORD Links = 1;
};

// What an existing target is: a file on a disk or not (a device, a pipe),
// and how many names it has.
TExisting Inspect(const fs::path& target)
{
    TExisting existing;
    const HANDLE handle =
        CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return existing;
    existing.OnDisk = GetFileType(handle) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION info{};
    if (existing.OnDisk && GetFileInformationByHandle(handle, &info))
        existing.Links = info.nNumberOfLinks;
    CloseHandle(handle);
    return existing;
}

// Removes what interrupted saves left in the folder: files of the temporary
// naming last written more than an hour ago. A save under way writes its
// temporary file within moments, so it is never one of them. A folder is
// looked through at the first save into it in a run: what a run leaves there
// it leaves only by ending, and a series of thousands of records would
// otherwise be read at every save.
void RemoveStaleTemporaries(const fs::path& folder)
{
    static std::mutex guard;
    static std::set<std::wstring> lookedThrough;
    {
        std::wstring key = folder.lexically_normal().native();
        std::transform(key.begin(), key.end(), key.begin(), [](wchar_t c) { return std::towlower(c); });
        const std::lock_guard<std::mutex> lock(guard);
        if (!lookedThrough.insert(std::move(key)).second)
            return;
    }
    const std::wstring pattern = LongPath(folder / L".zettlon-*.tmp");
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    const ULONGLONG limit = ticks(now) - 3600ull * 10000000ull; // FILETIME counts 100 ns
    do {
        if (!IsTemporaryName(std::wstring_view(found.cFileName)) ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            ticks(found.ftLastWriteTime) >= limit)
            continue;
        DeleteFileW(LongPath(folder / found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

HANDLE CreateTemporary(const fs::path& folder, std::wstring& name, DWORD& error)
{
    static std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t suffix[40];
        // The prefix, kTemporaryDigits lower-case hex digits, the suffix.
        swprintf(suffix, 40, L".zettlon-%012llx.tmp", static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
        name = LongPath(folder / suffix);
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

// Writes, flushes and closes; false with the error if any of it fails. The
// handle is closed in every case.
bool WriteFlushClose(HANDLE handle, std::string_view bytes, DWORD& error)
{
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
    return written;
}

// Virus scanners and indexers hold new files open for a moment.
bool MoveOver(const std::wstring& from, const fs::path& to, DWORD& error)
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

// The folder does not let the temporary file be made or take the target's
// name, though the target itself is writable; or another program has the
// target open, which the open for writing in place then reports.
bool RefusedButWritable(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

// The existing file opened for reading and writing without sharing, emptied,
// written and flushed. A file another program holds open is not opened
// (a sharing violation), and then nothing has changed; a write that fails
// after the open leaves the file holding the bytes that were written and
// nothing of its old content.
TReplaceOutcome WriteInPlace(const fs::path& target, std::string_view bytes)
{
    const HANDLE handle = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Failure(TReplaceResult::CreateFailed, GetLastError());
    DWORD error = 0;
    if (!WriteFlushClose(handle, bytes, error))
        return Failure(TReplaceResult::WriteFailed, error);
    return {};
}

} // namespace

TReplaceOutcome ReplaceFileDurably(const fs::path& path, std::string_view bytes)
{
    if (IsDeviceName(path))
        return Failure(TReplaceResult::CreateFailed, ERROR_INVALID_NAME);
    const fs::path target = FullPath(path);
    const fs::path folder = target.parent_path();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    TExisting existing;
    if (exists) {
        // A folder, or a write-protected file, is not replaced.
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            return Failure(TReplaceResult::CreateFailed, ERROR_ACCESS_DENIED);
        existing = Inspect(target);
        if (!existing.OnDisk)
            return Failure(TReplaceResult::CreateFailed, ERROR_INVALID_NAME);
    }

    RemoveStaleTemporaries(folder);

    // A second name would keep the old content after a rename.
    if (exists && existing.Links > 1)
        return WriteInPlace(target, bytes);

    std::wstring temporary;
    DWORD error = 0;
    const HANDLE handle = CreateTemporary(folder, temporary, error);
    if (handle == INVALID_HANDLE_VALUE) {
        if (exists && RefusedButWritable(error))
            return WriteInPlace(target, bytes);
        return Failure(TReplaceResult::CreateFailed, error);
    }
    if (!WriteFlushClose(handle, bytes, error)) {
        DeleteFileW(temporary.c_str());
        return Failure(TReplaceResult::WriteFailed, error);
    }
    if (!MoveOver(temporary, target, error)) {
        DeleteFileW(temporary.c_str());
        if (exists && RefusedButWritable(error))
            return WriteInPlace(target, bytes);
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
