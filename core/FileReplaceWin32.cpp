// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileReplace.h"

#include "FileRead.h"
#include "TemporaryName.h"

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

ULONGLONG Ticks(const FILETIME& t)
{
    return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// Removes what interrupted saves left in the folder: files of the temporary
// naming last written more than an hour ago. A save under way writes its
// temporary file within moments, so it is never one of them. A folder is
// looked through at the first save into it in a run: what a run leaves there
// it leaves only by ending, and a series of thousands of records would
// otherwise be read at every save. A folder is known by its volume, its
// number there and the time it was made, so that one made anew is looked
// through as well.
void RemoveStaleTemporaries(const fs::path& folder)
{
    const HANDLE handle = CreateFileW(LongPath(folder).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known)
        return;
    // A time of making the same as the last write's is none the system
    // keeps apart (wine gives the last write's, and a folder made again the
    // old one's number): then the folder's path stands in for it.
    TFolderIdentity identity{info.dwVolumeSerialNumber, (ULONGLONG(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                             static_cast<std::int64_t>(Ticks(info.ftCreationTime)), 0, 0};
    if (Ticks(info.ftCreationTime) == Ticks(info.ftLastWriteTime)) {
        identity.BornSeconds = 0;
        identity.Place = 14695981039346656037ull; // FNV-1a over the path, regardless of case
        const fs::path normal = folder.lexically_normal();
        for (const wchar_t c : normal.native()) {
            identity.Place ^= static_cast<std::uint64_t>(std::towlower(c));
            identity.Place *= 1099511628211ull;
        }
    }
    if (!FirstLookInRun(identity))
        return;
    const std::wstring pattern = LongPath(folder / L".zettlon-*.tmp");
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG limit = Ticks(now) - 3600ull * 10000000ull; // FILETIME counts 100 ns
    do {
        if (!IsTemporaryName(std::wstring_view(found.cFileName)) ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            Ticks(found.ftLastWriteTime) >= limit)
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

// Writes the bytes where the file's pointer stands.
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

// Writes the content as it is made, flushes and closes; false with the error
// if any of it fails. The handle is closed in every case.
bool WriteFlushClose(HANDLE handle, const TSaveContent& content, DWORD& error)
{
    bool written = GetFileType(handle) == FILE_TYPE_DISK || (error = ERROR_INVALID_NAME, false);
    if (written) {
        try {
            content.Pieces([&](std::string_view piece) { return written = WriteAll(handle, piece, error); });
        } catch (...) {
            CloseHandle(handle);
            throw;
        }
    }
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

bool WriteFlushClose(HANDLE handle, std::string_view bytes, DWORD& error)
{
    const TSaveContent content(bytes);
    return WriteFlushClose(handle, content, error);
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

// The name of the copy that keeps a file's old content while the file is
// written in place: ".zettlon-kopie-<16 hex digits>.txt", the digits made of
// the file's volume and number there, so that the next save of the same
// file, by any of its names in that folder, finds it.
std::wstring CopyName(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    std::uint64_t parts[2] = {0, 0};
    if (GetFileInformationByHandle(file, &info)) {
        parts[0] = info.dwVolumeSerialNumber;
        parts[1] = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    // FNV-1a over both numbers.
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint64_t part : parts) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (part >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    wchar_t digits[20];
    swprintf(digits, 20, L"%016llx", static_cast<unsigned long long>(hash));
    return std::wstring(kCopyPrefix.begin(), kCopyPrefix.end()) + digits + L".txt";
}

// The whole content of an open file, read from its start.
bool ReadAll(HANDLE handle, std::string& content, DWORD& error)
{
    content.clear();
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handle, start, nullptr, FILE_BEGIN)) {
        error = GetLastError();
        return false;
    }
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
            error = GetLastError();
            return false;
        }
        if (got == 0)
            return true;
        content.append(buffer, got);
    }
}

bool SetEnd(HANDLE handle, LONGLONG size)
{
    LARGE_INTEGER at{};
    at.QuadPart = size;
    return SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
}

enum class TCopy { None, Made, Kept };

// Keeps the old content of the open file in a copy beside it, made whole
// under a temporary name and then moved to its own, so that the copy's name
// never holds less than the whole. A copy an interrupted save left is kept
// as it is: the file itself may hold a partial content now, the copy the
// last whole one. False, with the error, where the copy could not be
// written (no room); where the folder takes no new file, there is no copy
// and that is no failure.
bool KeepOldContent(const fs::path& folder, HANDLE file, const std::wstring& copy, TCopy& made, DWORD& error)
{
    made = TCopy::None;
    const std::wstring copyPath = LongPath(folder / copy);
    const DWORD present = GetFileAttributesW(copyPath.c_str());
    if (present != INVALID_FILE_ATTRIBUTES && !(present & FILE_ATTRIBUTE_DIRECTORY)) {
        made = TCopy::Kept;
        return true;
    }
    std::string content;
    if (!ReadAll(file, content, error))
        return false;
    std::wstring temporary;
    const HANDLE out = CreateTemporary(folder, temporary, error);
    if (out == INVALID_HANDLE_VALUE)
        return RefusedButWritable(error);
    if (!WriteFlushClose(out, content, error)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    if (!MoveFileExW(temporary.c_str(), copyPath.c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        DeleteFileW(temporary.c_str());
        return RefusedButWritable(error);
    }
    made = TCopy::Made;
    return true;
}

// Makes the file hold room for size bytes before any of them is written over
// its old content of oldSize bytes: its allocation, and its end where it
// grows. So a full disk or quota fails while the old content is still
// there; after a failure the file holds it, with its old end.
bool Reserve(HANDLE handle, LONGLONG oldSize, size_t size, DWORD& error)
{
    // Never less than the old end: an allocation below it cuts the file.
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = std::max(static_cast<LONGLONG>(size), oldSize);
    bool done = SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation);
    if (!done) {
        error = GetLastError();
        // A file system, or a system, without it: the end alone.
        done = error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
               error == ERROR_CALL_NOT_IMPLEMENTED;
    }
    if (done && static_cast<LONGLONG>(size) > oldSize && !SetEnd(handle, static_cast<LONGLONG>(size))) {
        error = GetLastError();
        done = false;
    }
    if (!done)
        SetEnd(handle, oldSize);
    return done;
}

// The existing file written in place: opened for reading and writing without
// sharing, its old content kept in a copy beside it, room for the new bytes
// reserved, the bytes written, the rest cut off, flushed; then the copy is
// removed. A file another program holds open is not opened (a sharing
// violation), and then nothing has changed; a full disk or quota fails
// before the old content is touched; a write that fails after that leaves
// the file holding what was written and the copy the old content.
TReplaceOutcome WriteInPlace(const fs::path& target, std::string_view bytes)
{
    bool readable = true;
    HANDLE handle = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        readable = false;
        handle = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE)
        return Failure(TReplaceResult::CreateFailed, GetLastError());
    DWORD error = 0;
    LARGE_INTEGER oldSize{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &oldSize)) {
        CloseHandle(handle);
        return Failure(TReplaceResult::CreateFailed, ERROR_INVALID_NAME);
    }
    const fs::path folder = target.parent_path();
    const std::wstring copy = CopyName(handle);
    TCopy copied = TCopy::None;
    if (readable && !KeepOldContent(folder, handle, copy, copied, error)) {
        CloseHandle(handle);
        return Failure(TReplaceResult::WriteFailed, error);
    }
    const auto removeCopy = [&] { DeleteFileW(LongPath(folder / copy).c_str()); };
    if (!Reserve(handle, oldSize.QuadPart, bytes.size(), error)) {
        CloseHandle(handle);
        // A copy an earlier save left may hold more than the file now.
        if (copied == TCopy::Made)
            removeCopy();
        return Failure(TReplaceResult::WriteFailed, error);
    }
    LARGE_INTEGER start{};
    bool written = SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || (error = GetLastError(), false);
    written = written && WriteAll(handle, bytes, error);
    if (written && oldSize.QuadPart > static_cast<LONGLONG>(bytes.size()) && !SetEndOfFile(handle)) {
        error = GetLastError();
        written = false;
    }
    if (!written) {
        CloseHandle(handle);
        return Failure(TReplaceResult::WriteFailed, error);
    }
    if (!WriteFlushClose(handle, {}, error))
        return Failure(TReplaceResult::WriteFailed, error);
    if (copied != TCopy::None)
        removeCopy();
    return {};
}

// The flushed temporary file put in the target's place by the system's own
// replacement, which keeps what the target was: its attributes, security,
// other streams and time of making. False where that cannot be done: then
// the target is as it was, or, where the system says so, no longer there.
bool ReplaceKeeping(const std::wstring& temporary, const fs::path& target, DWORD attributes, DWORD& error,
                    bool& targetGone)
{
    targetGone = false;
    // The hidden, system and archive marks, also where the replacement
    // leaves them to the new file.
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    SetFileAttributesW(temporary.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
    // A target another program holds without letting it be moved cannot be
    // replaced; asked first, since a failed replacement may leave a file
    // of its own behind (wine's "rf*.tmp").
    const HANDLE probe =
        CreateFileW(LongPath(target).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    CloseHandle(probe);
    if (ReplaceFileW(LongPath(target).c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr))
        return true;
    error = GetLastError();
    // The target was moved away, the new file not into its place.
    targetGone = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    return false;
}

TReplaceOutcome Replace(const fs::path& path, TSaveContent& content)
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
        return WriteInPlace(target, content.Whole());

    std::wstring temporary;
    DWORD error = 0;
    const HANDLE handle = CreateTemporary(folder, temporary, error);
    if (handle == INVALID_HANDLE_VALUE) {
        if (exists && RefusedButWritable(error))
            return WriteInPlace(target, content.Whole());
        return Failure(TReplaceResult::CreateFailed, error);
    }
    bool written = false;
    try {
        written = WriteFlushClose(handle, content, error);
    } catch (...) {
        // Making the content failed (out of memory): no temporary file stays.
        DeleteFileW(temporary.c_str());
        throw;
    }
    if (!written) {
        DeleteFileW(temporary.c_str());
        return Failure(TReplaceResult::WriteFailed, error);
    }
    bool targetGone = false;
    if (exists) {
        if (ReplaceKeeping(temporary, target, attributes, error, targetGone))
            return {};
        // Where the replacement cannot be done (a scanner holds the new
        // file), the rename as for a new file: the content and the marks
        // are kept, the security and other streams may not be.
    }
    if (!MoveOver(temporary, target, error)) {
        // The new content is all there is of the file now: it stays.
        if (targetGone)
            return Failure(TReplaceResult::WriteFailed, error);
        DeleteFileW(temporary.c_str());
        if (exists && RefusedButWritable(error))
            return WriteInPlace(target, content.Whole());
        return Failure(TReplaceResult::CreateFailed, error);
    }
    return {};
}

} // namespace

TReplaceOutcome ReplaceFileDurably(const fs::path& path, std::string_view bytes)
{
    TSaveContent content(bytes);
    return Replace(path, content);
}

TReplaceOutcome ReplaceFileDurably(const fs::path& path, const TContent& content)
{
    TSaveContent made(content);
    return Replace(path, made);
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
