// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileRead.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

namespace zettlon::platform {

namespace {

// The error comes in as a value, read before ErrorText makes library calls that may change errno.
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
        // The empty name takes the locale from the environment; this fails if that locale is not
        // installed, and C.UTF-8 is tried instead.
        locale_t l = newlocale(LC_ALL_MASK, "", locale_t(0));
        if (!l)
            l = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(0));
        if (l) {
            // On success newlocale takes over l, which must not be used or freed afterwards; on
            // failure l is unchanged and still serves.
            if (locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", l))
                l = utf8;
        }
        return l;
    }();
    const int e = static_cast<int>(error);
    // strerror_l must not be given a null locale. The locale is made once, at the first call, and
    // kept for the whole run.
    return locale ? strerror_l(e, locale) : std::strerror(e);
}

// Reads until read returns 0 and never asks for the file's size, so a file that grows meanwhile is
// no special case. For 5000 bytes the buffer fills at 4096, doubles to 8192, takes 904 more and is
// cut to 5000.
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
        // With a full buffer the request would be for 0 bytes, and its result of 0 would pass for
        // the end of the file.
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t got = read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, because close may overwrite errno.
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

TReadOutcome ListFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path::string_type>& names)
{
    names.clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return Failure(errno);
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, and it
        // is left alone at the end, so it must be 0 beforehand.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry) {
            const int error = errno;
            closedir(dir);
            if (error != 0) {
                // A listing that broke off is dropped, so names never holds part of a folder after
                // a failure.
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
