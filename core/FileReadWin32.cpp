// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileRead.h"

#include <windows.h>

#include <algorithm>

namespace zettlon::platform {

namespace {

// Reads files and folders through the Windows API and describes a failed read or listing as UTF-8
// text. The readers clear their output first, open with full sharing, loop until the system
// reports the end, and hand back either the complete data or nothing. GetLastError has to be asked
// before the handle is closed, since a later call may replace its value. Both ways to a file's
// identity build it with the same helper, so their results can be compared.
TReadOutcome Failure(DWORD error)
{
    return {false, ErrorText(error)};
}

} // namespace

std::string ErrorText(unsigned long error)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || !buffer)
        return "Systemfehler " + std::to_string(error);
    // This first call only measures. As the length is given, no terminating null is counted or
    // written, and text ends up with exactly the size bytes of the message.
    const int size = WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), text.data(), size, nullptr, nullptr);
    // FORMAT_MESSAGE_ALLOCATE_BUFFER had the system allocate the buffer, and it is the caller who
    // must release it, with LocalFree.
    LocalFree(buffer);
    return text;
}

TReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& bytes)
{
    bytes.clear();
    // Shared in every way: a file that another program has open is still read.
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Failure(GetLastError());
    size_t used = 0;
    bytes.resize(4096);
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        // ReadFile takes a 32-bit count, while the free part of the buffer may be larger in a
        // 64-bit program; a piece of at most 1 GiB always fits, and the loop fetches the rest.
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - used, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle, bytes.data() + used, want, &got, nullptr)) {
            const DWORD error = GetLastError();
            CloseHandle(handle);
            bytes.clear();
            return Failure(error);
        }
        if (got == 0)
            break;
        used += got;
    }
    bytes.resize(used);
    CloseHandle(handle);
    return {};
}

namespace {

TFileIdentity IdentityOfHandle(const BY_HANDLE_FILE_INFORMATION& info)
{
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 0x100000002. The index tells files apart only within one volume, hence
    // the serial number beside it.
    return {info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | static_cast<std::uint64_t>(info.nFileIndexLow)};
}

} // namespace

std::optional<TFileIdentity> IdentityOf(const std::filesystem::path& path)
{
    // No access asked for: only the file's information is read; a folder
    // opens as well.
    const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return IdentityOfHandle(info);
}

TRegularRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes)
{
    bytes.clear();
    TRegularRead outcome;
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // A folder ends here too: without FILE_FLAG_BACKUP_SEMANTICS CreateFileW refuses to open one,
    // and the system's reason is passed on.
    if (handle == INVALID_HANDLE_VALUE) {
        static_cast<TReadOutcome&>(outcome) = Failure(GetLastError());
        return outcome;
    }
    BY_HANDLE_FILE_INFORMATION info;
    // Asked before the file information, which is meant for files on a disk. On this way out Ok
    // stays true and Identity keeps its zeros.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        outcome.NotRegular = true;
        CloseHandle(handle);
        return outcome;
    }
    if (!GetFileInformationByHandle(handle, &info)) {
        static_cast<TReadOutcome&>(outcome) = Failure(GetLastError());
        CloseHandle(handle);
        return outcome;
    }
    outcome.Identity = IdentityOfHandle(info);
    const std::uint64_t size =
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | static_cast<std::uint64_t>(info.nFileSizeLow);
    if (size > limit) {
        outcome.TooLarge = true;
        CloseHandle(handle);
        return outcome;
    }
    bytes.resize(static_cast<size_t>(size) + 1);
    size_t used = 0;
    for (;;) {
        // A full buffer means the file has grown since its size was taken. With limit 10 and size
        // 4 the buffer goes from 5 to 10 to 11 bytes; once 11 are filled, the loop ends and the
        // check below it drops the content and sets TooLarge.
        if (used == bytes.size()) {
            if (bytes.size() > limit)
                break;
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - used, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle, bytes.data() + used, want, &got, nullptr)) {
            static_cast<TReadOutcome&>(outcome) = Failure(GetLastError());
            bytes.clear();
            CloseHandle(handle);
            return outcome;
        }
        if (got == 0) {
            bytes.resize(used);
            break;
        }
        used += got;
    }
    if (bytes.size() > limit) {
        bytes.clear();
        outcome.TooLarge = true;
    }
    CloseHandle(handle);
    return outcome;
}

TReadOutcome ListFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path::string_type>& names)
{
    names.clear();
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // An empty drive root has no entry at all.
        if (error == ERROR_FILE_NOT_FOUND)
            return {};
        return Failure(error);
    }
    // The search has already put the first entry into found, so each turn stores the entry at hand
    // before it asks for the next.
    for (;;) {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
        if (!FindNextFileW(find, &found)) {
            const DWORD error = GetLastError();
            FindClose(find);
            // Any other error means the listing broke off, and the names gathered so far are
            // dropped so that a partial list is not taken for the whole folder.
            if (error != ERROR_NO_MORE_FILES) {
                names.clear();
                return Failure(error);
            }
            return {};
        }
    }
}

bool SameEntryName(const std::filesystem::path::string_type& a, const std::filesystem::path::string_type& b)
{
    // Compares code units without regard to case or to the user's locale: "A.txt" equals "a.txt".
    // The result must be held against CSTR_EQUAL, since "less" and "greater" are nonzero as well;
    // a failed call returns 0 and counts as different.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

} // namespace zettlon::platform
