// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileReplace.h"

#include "FileRead.h"
#include "TemporaryName.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace zettlon::platform {

namespace {

namespace fs = std::filesystem;

TReplaceOutcome Failure(TReplaceResult result, int error)
{
    return {result, ErrorText(static_cast<unsigned long>(error))};
}

// A file descriptor that is closed with its owner.
class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    TFd(TFd&& other) noexcept : fd_(other.Release()) {}
    TFd& operator=(TFd&& other) noexcept
    {
        if (this != &other) {
            Close();
            fd_ = other.Release();
        }
        return *this;
    }
    ~TFd() { Close(); }

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // 0, or the error of closing.
    int Close()
    {
        int error = 0;
        if (fd_ >= 0 && close(fd_) != 0)
            error = errno;
        fd_ = -1;
        return error;
    }

private:
    int fd_;
};

// The file to be written: its name in its folder, symbolic links followed.
// Everything is done relative to the folder, so that no path the program
// makes up is longer than the one it was given.
struct TTarget {
    TFd Folder; // opened only to name the folder (O_PATH): no right to read it is needed
    std::string Name;
    bool Exists = false;
    struct stat Info {};
};

// Splits a path into a folder, opened, and a name in it.
int OpenFolderOf(int base, const fs::path& path, TTarget& target)
{
    const fs::path folder = path.parent_path();
    std::string name = path.filename().native();
    // "a/b/" names the folder b itself, as "." in it does.
    if (name.empty())
        name = ".";
    const int fd = openat(base, folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    target.Folder = TFd(fd);
    target.Name = std::move(name);
    return 0;
}

// Follows symbolic links to the file that is to be written; 0 or the error.
int OpenTarget(const fs::path& path, TTarget& target)
{
    // The system takes no longer path for a file, though the folder and the
    // name apart would pass.
    if (path.native().size() >= PATH_MAX)
        return ENAMETOOLONG;
    if (const int error = OpenFolderOf(AT_FDCWD, path, target))
        return error;
    for (int hops = 0; hops <= 40; ++hops) {
        if (fstatat(target.Folder.Get(), target.Name.c_str(), &target.Info, AT_SYMLINK_NOFOLLOW) != 0) {
            target.Exists = false;
            // A link to nothing makes the file it names.
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(target.Info.st_mode)) {
            target.Exists = true;
            return 0;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = readlinkat(target.Folder.Get(), target.Name.c_str(), link.data(), link.size());
        if (length < 0)
            return errno;
        if (length == 0)
            return ENOENT;
        if (static_cast<size_t>(length) >= link.size())
            return ENAMETOOLONG;
        link.resize(static_cast<size_t>(length));
        TTarget next;
        const int base = link.front() == '/' ? AT_FDCWD : target.Folder.Get();
        if (const int error = OpenFolderOf(base, fs::path(link), next))
            return error;
        target.Folder = std::move(next.Folder);
        target.Name = std::move(next.Name);
    }
    return ELOOP;
}

// Removes what interrupted saves left in the folder: files of the temporary
// naming last written more than an hour ago. A save under way writes its
// temporary file within moments, so it is never one of them. A folder is
// looked through at the first save into it in a run: what a run leaves there
// it leaves only by ending, and a series of thousands of records would
// otherwise be read at every save.
void RemoveStaleTemporaries(int folder)
{
    struct stat self {};
    if (folder < 0 || fstat(folder, &self) != 0)
        return;
    static std::mutex guard;
    static std::set<std::pair<dev_t, ino_t>> lookedThrough;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (!lookedThrough.insert({self.st_dev, self.st_ino}).second)
            return;
    }
    const int listing = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (listing < 0)
        return;
    DIR* dir = fdopendir(listing);
    if (!dir) {
        close(listing);
        return;
    }
    const time_t limit = std::time(nullptr) - 3600;
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryName(std::string_view(entry->d_name)))
            continue;
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_mtime < limit)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

TFd CreateTemporary(int folder, std::string& name)
{
    static std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char buffer[40];
        // The prefix, kTemporaryDigits lower-case hex digits, the suffix.
        std::snprintf(buffer, sizeof buffer, ".zettlon-%012llx.tmp",
                      static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
        name = buffer;
        // 0666 less the umask, as any new file gets.
        TFd fd(openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd || errno != EEXIST)
            return fd;
    }
    return TFd();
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

// Names of the extended attributes of an open file; false if they cannot be read.
bool AttributeNames(int fd, std::vector<std::string>& names)
{
    names.clear();
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP; // a file system without them
        std::vector<char> list(static_cast<size_t>(size));
        const ssize_t length = size == 0 ? 0 : flistxattr(fd, list.data(), list.size());
        if (length < 0) {
            if (errno == ERANGE)
                continue; // grew meanwhile
            return false;
        }
        for (size_t at = 0; at < static_cast<size_t>(length);) {
            const std::string name(list.data() + at);
            at += name.size() + 1;
            if (!name.empty())
                names.push_back(name);
        }
        return true;
    }
    return false;
}

bool AttributeValue(int fd, const std::string& name, std::vector<char>& value)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<size_t>(size));
        const ssize_t length = size == 0 ? 0 : fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (length >= 0) {
            value.resize(static_cast<size_t>(length));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

// Gives the new file the extended attributes of the target, ACLs among them,
// and no others (a folder's default ACL gives a new file one of its own).
// False where that cannot be done in full, also where the target cannot be
// read.
bool CopyAttributes(const TTarget& target, int to)
{
    const TFd from(
        openat(target.Folder.Get(), target.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!from || fstat(from.Get(), &info) != 0 || info.st_dev != target.Info.st_dev ||
        info.st_ino != target.Info.st_ino)
        return false;
    std::vector<std::string> wanted, present;
    if (!AttributeNames(from.Get(), wanted) || !AttributeNames(to, present))
        return false;
    for (const auto& name : present) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && fremovexattr(to, name.c_str()) != 0)
            return false;
    }
    std::vector<char> value, own;
    for (const auto& name : wanted) {
        if (!AttributeValue(from.Get(), name, value))
            return false;
        // One the new file has already (a security label given by the system) stays.
        if (AttributeValue(to, name, own) && own == value)
            continue;
        if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// Makes the new file what the target was: owner, group, extended attributes
// and permission bits. False where any of it cannot be kept.
bool KeepIdentity(const TTarget& target, int fd)
{
    const struct stat& old = target.Info;
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return false;
    // Only a privileged user may give a file away.
    if ((info.st_uid != old.st_uid || info.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    if (!CopyAttributes(target, fd))
        return false;
    // Last, since changing the owner clears the set-user-ID bit and an ACL sets the group bits.
    if (fstat(fd, &info) != 0)
        return false;
    if ((info.st_mode & 07777) != (old.st_mode & 07777) && fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    if (fstat(fd, &info) != 0)
        return false;
    return info.st_uid == old.st_uid && info.st_gid == old.st_gid && (info.st_mode & 07777) == (old.st_mode & 07777);
}

// The folder does not let the temporary file be made or renamed, though the
// target itself may be written: no right to the folder, the folder on a
// read-only or immutable place, or the target a mount point of its own.
bool FolderRefuses(int error)
{
    return error == EACCES || error == EPERM || error == EBUSY || error == EROFS;
}

// The file system has no inodes left for a new file, but room for the bytes.
// A file system without room is full, and then the old file is kept.
bool NoInodesButRoom(int folder, size_t size)
{
    struct statvfs info {};
    if (fstatvfs(folder, &info) != 0 || info.f_files == 0 || (info.f_favail != 0 && info.f_ffree != 0))
        return false;
    const unsigned long long block = info.f_frsize ? info.f_frsize : info.f_bsize;
    const unsigned long long blocks = (size + block - 1) / block;
    return blocks <= info.f_bavail;
}

// Another save of this program writing the same file in place is waited for,
// so that the two never mix their bytes. A file held locked for long by
// another program is reported as in use, as on a system with exclusive opens.
int LockForWriting(int fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return 0; // a file system without locks: written without one
        usleep(20000);
    }
    return EWOULDBLOCK;
}

// The existing file opened for writing, emptied, written and flushed. Until
// it is emptied nothing has changed; a write that fails after that leaves the
// file holding the bytes that were written and nothing of its old content.
TReplaceOutcome WriteInPlace(const TTarget& target, std::string_view bytes)
{
    TFd fd(openat(target.Folder.Get(), target.Name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return Failure(TReplaceResult::CreateFailed, errno);
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Failure(TReplaceResult::CreateFailed, EINVAL);
    if (const int error = LockForWriting(fd.Get()))
        return Failure(TReplaceResult::CreateFailed, error);
    if (ftruncate(fd.Get(), 0) != 0)
        return Failure(TReplaceResult::CreateFailed, errno);
    int error = 0;
    bool written = WriteAll(fd.Get(), bytes, error);
    if (written && fsync(fd.Get()) != 0) {
        error = errno;
        written = false;
    }
    if (const int closeError = fd.Close(); closeError && written) {
        error = closeError;
        written = false;
    }
    if (!written)
        return Failure(TReplaceResult::WriteFailed, error);
    return {};
}

} // namespace

TReplaceOutcome ReplaceFileDurably(const fs::path& path, std::string_view bytes)
{
    TTarget target;
    if (const int error = OpenTarget(path, target))
        return Failure(TReplaceResult::CreateFailed, error);
    const int folder = target.Folder.Get();
    const char* name = target.Name.c_str();
    if (target.Exists) {
        if (S_ISDIR(target.Info.st_mode))
            return Failure(TReplaceResult::CreateFailed, EISDIR);
        // A device or pipe under the chosen name is never swapped for a file.
        if (!S_ISREG(target.Info.st_mode))
            return Failure(TReplaceResult::CreateFailed, EINVAL);
        // A write-protected file stays protected, as it would against writing in place.
        if (faccessat(folder, name, W_OK, AT_EACCESS) != 0)
            return Failure(TReplaceResult::CreateFailed, errno);
    }

    // Opened to be read and flushed; a folder the user may write to but not
    // read cannot be, and then neither is done.
    const TFd listing(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    RemoveStaleTemporaries(listing.Get());

    // A second name would keep the old content after a rename.
    if (target.Exists && target.Info.st_nlink > 1)
        return WriteInPlace(target, bytes);

    std::string temporary;
    TFd fd = CreateTemporary(folder, temporary);
    if (!fd) {
        const int error = errno;
        if (target.Exists && (FolderRefuses(error) || (error == ENOSPC && NoInodesButRoom(folder, bytes.size()))))
            return WriteInPlace(target, bytes);
        return Failure(TReplaceResult::CreateFailed, error);
    }
    if (target.Exists && !KeepIdentity(target, fd.Get())) {
        fd.Close();
        unlinkat(folder, temporary.c_str(), 0);
        return WriteInPlace(target, bytes);
    }

    int error = 0;
    bool written = WriteAll(fd.Get(), bytes, error);
    if (written && fsync(fd.Get()) != 0) {
        error = errno;
        written = false;
    }
    if (const int closeError = fd.Close(); closeError && written) {
        error = closeError;
        written = false;
    }
    if (!written) {
        unlinkat(folder, temporary.c_str(), 0);
        return Failure(TReplaceResult::WriteFailed, error);
    }
    if (renameat(folder, temporary.c_str(), folder, name) != 0) {
        error = errno;
        unlinkat(folder, temporary.c_str(), 0);
        if (target.Exists && FolderRefuses(error))
            return WriteInPlace(target, bytes);
        return Failure(TReplaceResult::CreateFailed, error);
    }
    // The target holds the new bytes now. Where the folder can be flushed, a
    // failure of that flush is reported: the rename may not be on the disk
    // yet, and after a crash the old file may be back. Some file systems
    // cannot flush a folder; the rename stands there as it is.
    if (listing && fsync(listing.Get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return Failure(TReplaceResult::WriteFailed, errno);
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
