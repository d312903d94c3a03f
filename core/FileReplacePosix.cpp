// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileReplace.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace zettlon::platform {

namespace {

namespace fs = std::filesystem;

// The user's language for messages, with UTF-8 as the character set whatever
// the locale's own, so that the text can go into a UTF-8 message.
locale_t MessageLocale()
{
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_ALL_MASK, "", locale_t(0));
        if (!l)
            l = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(0));
        if (l) {
            if (locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", l))
                l = utf8;
        }
        return l;
    }();
    return locale;
}

std::string SystemErrorText(int error)
{
    if (const locale_t locale = MessageLocale())
        return strerror_l(error, locale);
    return std::strerror(error);
}

TReplaceOutcome Failure(TReplaceResult result, int error)
{
    return {result, SystemErrorText(error)};
}

// Follows symbolic links to the file that is to be replaced.
bool ResolveTarget(fs::path& target, struct stat& info, bool& exists, int& error)
{
    for (int hops = 0; hops <= 40; ++hops) {
        if (lstat(target.c_str(), &info) != 0) {
            exists = false;
            error = errno;
            return errno == ENOENT;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            return true;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0) {
            error = errno;
            return false;
        }
        link.resize(static_cast<size_t>(length));
        target = fs::path(link).is_absolute() ? fs::path(link) : target.parent_path() / link;
    }
    error = ELOOP;
    return false;
}

int CreateTemporary(const fs::path& folder, fs::path& name)
{
    static std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".zettlon-%012llx.tmp",
                      static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
        name = folder / suffix;
        // 0666 less the umask, as any new file gets.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes, int& error)
{
    while (!bytes.empty()) {
        const size_t chunk = std::min<size_t>(bytes.size(), SSIZE_MAX);
        const ssize_t written = write(fd, bytes.data(), chunk);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (written == 0) {
            error = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

int SyncFolder(const fs::path& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    // Some file systems cannot flush a folder; the rename stands there as it is.
    if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        error = errno;
    close(fd);
    return error;
}

} // namespace

TReplaceOutcome ReplaceFileDurably(const fs::path& path, std::string_view bytes)
{
    fs::path target = path;
    struct stat info {};
    bool exists = false;
    int error = 0;
    if (!ResolveTarget(target, info, exists, error))
        return Failure(TReplaceResult::CreateFailed, error);
    if (exists) {
        if (S_ISDIR(info.st_mode))
            return Failure(TReplaceResult::CreateFailed, EISDIR);
        // A device or pipe under the chosen name is never swapped for a file.
        if (!S_ISREG(info.st_mode))
            return Failure(TReplaceResult::CreateFailed, EINVAL);
        // A write-protected file stays protected, as it would against writing in place.
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return Failure(TReplaceResult::CreateFailed, errno);
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::path temporary;
    const int fd = CreateTemporary(folder, temporary);
    if (fd < 0)
        return Failure(TReplaceResult::CreateFailed, errno);
    if (exists) {
        // Keep the replaced file's owner where allowed, and its permission bits.
        if ((info.st_uid != geteuid() || info.st_gid != getegid()) &&
            fchown(fd, info.st_uid, info.st_gid) != 0) {
            // Only a privileged user may give a file away; the new one stays ours.
        }
        if (fchmod(fd, info.st_mode & 07777) != 0) {
            // A file system without permission bits keeps its own.
        }
    }

    bool written = WriteAll(fd, bytes, error);
    if (written && fsync(fd) != 0) {
        error = errno;
        written = false;
    }
    if (close(fd) != 0 && written) {
        error = errno;
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
        return Failure(TReplaceResult::WriteFailed, error);
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
        return Failure(TReplaceResult::CreateFailed, error);
    }
    if (const int syncError = SyncFolder(folder))
        return Failure(TReplaceResult::WriteFailed, syncError);
    return {};
}

fs::path FullPath(const fs::path& path)
{
    std::error_code ec;
    auto full = fs::absolute(path, ec);
    return ec ? path : full.lexically_normal();
}

std::string PathToUtf8(const fs::path& path)
{
    return path.native();
}

} // namespace zettlon::platform
