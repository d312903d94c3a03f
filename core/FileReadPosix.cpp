// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zettlon::platform {

namespace {

// Reads files and folders through POSIX calls and describes a failed read or listing in the user's
// language. The readers clear their output first, open, loop until the system reports the end, and
// hand back either the complete data or nothing. Calls share only the locale that turns error
// numbers into text, which is made once. An error number is taken before the descriptor is closed,
// since closing may overwrite errno.
TReadOutcome Failure(int error)
{
    return {false, ErrorText(static_cast<unsigned long>(error))};
}

} // namespace

std::string ErrorText(unsigned long error)
{
    // The user's language, with UTF-8 as the character set whatever the
    // locale's own, so that the text can go into a UTF-8 message.
    static const locale_t locale = [] {
        // The empty name takes the locale from the environment, which fails where that names one
        // that is not installed; C.UTF-8 then stands in.
        locale_t l = newlocale(LC_ALL_MASK, "", locale_t(0));
        if (!l)
            l = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(0));
        if (l) {
            // On success newlocale takes l over as its base, so the old handle must be neither
            // used nor freed; on failure l is unchanged and stays in use.
            if (locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", l))
                l = utf8;
        }
        return l;
    }();
    const int e = static_cast<int>(error);
    return locale ? strerror_l(e, locale) : std::strerror(e);
}

TReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& bytes)
{
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure(errno);
    // Records are small: one read is the usual case, the loop covers the rest.
    size_t used = 0;
    bytes.resize(4096);
    for (;;) {
        // Grown before the read, since a read of 0 bytes would return 0 and pass for the end of
        // the file. A file of exactly 4096 bytes fills the buffer, doubles it to 8192, then gets 0
        // and is cut back to 4096.
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t got = read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            close(fd);
            bytes.clear();
            return Failure(error);
        }
        if (got == 0)
            break;
        used += static_cast<size_t>(got);
    }
    bytes.resize(used);
    close(fd);
    return {};
}

std::optional<TFileIdentity> IdentityOf(const std::filesystem::path& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return TFileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

TRegularRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes)
{
    bytes.clear();
    TRegularRead outcome;
    // Not blocking: a named pipe opens at once instead of waiting for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        static_cast<TReadOutcome&>(outcome) = Failure(errno);
        return outcome;
    }
    struct stat info;
    // Asked of the descriptor, not the path, so that the checks below hold for the very file that
    // is read, even if the name passes to another file meanwhile.
    if (fstat(fd, &info) != 0) {
        static_cast<TReadOutcome&>(outcome) = Failure(errno);
        close(fd);
        return outcome;
    }
    outcome.Identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    if (S_ISDIR(info.st_mode)) {
        static_cast<TReadOutcome&>(outcome) = Failure(EISDIR);
        close(fd);
        return outcome;
    }
    if (!S_ISREG(info.st_mode)) {
        outcome.NotRegular = true;
        close(fd);
        return outcome;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        outcome.TooLarge = true;
        close(fd);
        return outcome;
    }
    // The size as the file has it now, and one byte more to see whether it
    // has grown since; reading stops past the limit whatever the file does.
    bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t used = 0;
    for (;;) {
        // A file may report size 0 and still have content, as many under /proc do: the buffer then
        // starts at 1 byte and doubles until the content ends or limit + 1 bytes are filled.
        if (used == bytes.size()) {
            if (bytes.size() > limit) {
                bytes.clear();
                outcome.TooLarge = true;
                break;
            }
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const ssize_t got = read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            static_cast<TReadOutcome&>(outcome) = Failure(errno);
            bytes.clear();
            break;
        }
        if (got == 0) {
            bytes.resize(used);
            break;
        }
        used += static_cast<size_t>(got);
    }
    if (bytes.size() > limit) {
        bytes.clear();
        outcome.TooLarge = true;
    }
    close(fd);
    return outcome;
}

TReadOutcome ListFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path::string_type>& names)
{
    names.clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return Failure(errno);
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end.
        // It is reset in each turn because storing a name may have changed it.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry) {
            const int error = errno;
            closedir(dir);
            if (error != 0) {
                names.clear();
                return Failure(error);
            }
            return {};
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
}

bool SameEntryName(const std::filesystem::path::string_type& a, const std::filesystem::path::string_type& b)
{
    return a == b;
}

} // namespace zettlon::platform
