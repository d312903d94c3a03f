// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileReplace.h"

#include "Cp1252.h"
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
#include <linux/fs.h>
#include <locale.h>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/ioctl.h>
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
// otherwise be read at every save. A folder is known by its file system,
// its number there and the time it was made, so that one made anew under a
// number freed by another is looked through as well; where the file system
// does not tell that time, the folder is looked through at every save.
void RemoveStaleTemporaries(int folder)
{
    struct statx self {};
    if (folder < 0 || statx(folder, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &self) != 0)
        return;
    if (self.stx_mask & STATX_BTIME) {
        const TFolderIdentity identity{(std::uint64_t(self.stx_dev_major) << 32) | self.stx_dev_minor, self.stx_ino,
                                       self.stx_btime.tv_sec, self.stx_btime.tv_nsec, 0};
        if (!FirstLookInRun(identity))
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

// A new file of the temporary naming in the folder, open for writing, with
// the permission bits mode less the umask.
TFd CreateTemporary(int folder, std::string& name, mode_t mode = 0666)
{
    static std::mt19937_64 generator;
    // Seeded anew in a process forked from this one, which would otherwise
    // try the same names in the same order as every other fork.
    static pid_t seededIn = 0;
    if (seededIn != getpid()) {
        generator.seed(std::random_device{}());
        seededIn = getpid();
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        char buffer[40];
        // The prefix, kTemporaryDigits lower-case hex digits, the suffix.
        std::snprintf(buffer, sizeof buffer, ".zettlon-%012llx.tmp",
                      static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
        name = buffer;
        TFd fd(openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd || errno != EEXIST)
            return fd;
    }
    return TFd();
}

// Writes the bytes at the offset, which is moved past them; 0 or the error.
int WriteAt(int fd, std::string_view bytes, off_t& at)
{
    while (!bytes.empty()) {
        const size_t chunk = std::min<size_t>(bytes.size(), SSIZE_MAX);
        const ssize_t written = pwrite(fd, bytes.data(), chunk, at);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<size_t>(written));
        at += written;
    }
    return 0;
}

// Writes the bytes from the file's start; 0 or the error.
int WriteAll(int fd, std::string_view bytes)
{
    off_t at = 0;
    return WriteAt(fd, bytes, at);
}

// Writes the bytes from the file's start, cuts off what lies beyond them of
// an old content of oldSize bytes, flushes the file to the disk and closes
// it: 0, or the first error. The file is closed in every case.
int WriteFlushClose(TFd& fd, std::string_view bytes, off_t oldSize = 0)
{
    int error = WriteAll(fd.Get(), bytes);
    if (!error && oldSize > static_cast<off_t>(bytes.size()) &&
        ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) != 0)
        error = errno;
    if (!error && fsync(fd.Get()) != 0)
        error = errno;
    const int closeError = fd.Close();
    return error ? error : closeError;
}

// Writes the content into a new, empty file as it is made, flushes the file
// to the disk and closes it: 0, or the first error. The file is closed in
// every case.
int WriteFlushClose(TFd& fd, const TSaveContent& content)
{
    int error = 0;
    off_t at = 0;
    content.Pieces([&](std::string_view piece) {
        error = WriteAt(fd.Get(), piece, at);
        return error == 0;
    });
    if (!error && fsync(fd.Get()) != 0)
        error = errno;
    const int closeError = fd.Close();
    return error ? error : closeError;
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

// Gives the new file the extended attributes of the old one, ACLs among
// them, and no others (a folder's default ACL gives a new file one of its
// own). False where that cannot be done in full.
bool CopyAttributes(int from, int to)
{
    std::vector<std::string> wanted, present;
    if (!AttributeNames(from, wanted) || !AttributeNames(to, present))
        return false;
    for (const auto& name : present) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && fremovexattr(to, name.c_str()) != 0)
            return false;
    }
    std::vector<char> value, own;
    for (const auto& name : wanted) {
        if (!AttributeValue(from, name, value))
            return false;
        // One the new file has already (a security label given by the system) stays.
        if (AttributeValue(to, name, own) && own == value)
            continue;
        if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// Makes the new file what the old one, open as from and described by old,
// was: owner, group, extended attributes and permission bits. False where
// any of it cannot be kept.
bool KeepIdentity(int from, const struct stat& old, int fd)
{
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return false;
    // Only a privileged user may give a file away.
    if ((info.st_uid != old.st_uid || info.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    if (!CopyAttributes(from, fd))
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

// Whether a file made in the folder could be removed again: not in a folder
// that only takes new names (append-only) or none (immutable). Where the
// folder cannot be asked, it is taken to allow it, as nearly all do.
bool NamesCanBeRemoved(int listing)
{
    int flags = 0;
    if (listing < 0 || ioctl(listing, FS_IOC_GETFLAGS, &flags) != 0)
        return true;
    return (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) == 0;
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

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name of the copy that keeps a file's old content while the file is
// written in place: ".zettlon-kopie-<16 hex digits>.txt", the digits made of
// the file's number on its file system and the time it was made, so that the
// next save of the same file, by any of its names in that folder, finds it,
// and a later file given the same number does not.
std::string CopyName(int fd)
{
    struct statx info {};
    std::uint64_t number = 0, born = 0;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) == 0) {
        number = info.stx_ino;
        if (info.stx_mask & STATX_BTIME)
            born = (std::uint64_t(info.stx_btime.tv_sec) << 30) ^ info.stx_btime.tv_nsec;
    }
    // FNV-1a over both numbers.
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint64_t part : {number, born}) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (part >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%016llx.txt", kCopyPrefix.data(), static_cast<unsigned long long>(hash));
    return buffer;
}

// The whole content of an open file, read from its start; 0 or the error.
int ReadAll(int fd, std::string& content)
{
    content.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, at);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        content.append(buffer, static_cast<size_t>(got));
        at += got;
    }
}

// Keeps the old content of the file open as fd in a copy beside it, made
// whole under a temporary name and then renamed, so that the copy's name
// never holds less than the whole. A copy an interrupted save left is kept
// as it is: the file itself may hold a partial content now, the copy the
// last whole one. made tells whether there is a copy and whose; 0, or the error that
// makes the save fail (no room for the copy). Where the folder takes no new
// file, there is no copy and that is no failure.
enum class TCopy { None, Made, Kept };

int KeepOldContent(int folder, int fd, const std::string& copy, TCopy& made)
{
    made = TCopy::None;
    struct stat info {};
    if (fstatat(folder, copy.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
        made = TCopy::Kept;
        return 0;
    }
    std::string content;
    if (const int error = ReadAll(fd, content))
        return error;
    std::string temporary;
    // The copy is the user's own, whoever may read the file.
    TFd out = CreateTemporary(folder, temporary, 0600);
    if (!out) {
        const int error = errno;
        if (FolderRefuses(error) || (error == ENOSPC && NoInodesButRoom(folder, 0)))
            return 0;
        return error;
    }
    int error = WriteFlushClose(out, content);
    if (!error && renameat(folder, temporary.c_str(), folder, copy.c_str()) != 0)
        error = errno;
    if (error) {
        unlinkat(folder, temporary.c_str(), 0);
        return FolderRefuses(error) ? 0 : error;
    }
    // The copy's name on the disk before the file is touched.
    if (const TFd listing{openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)})
        fsync(listing.Get());
    made = TCopy::Made;
    return 0;
}

// Makes the file hold room for the bytes before any of them is written over
// its old content of oldSize bytes, so that a full disk, a quota or a file
// size limit is met while the old content is still there. 0, or the error;
// after an error the file holds its old content.
int Reserve(int fd, off_t oldSize, std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    int error = 0;
    do
        error = fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) == 0 ? 0 : errno;
    while (error == EINTR);
    if ((error == EOPNOTSUPP || error == ENOSYS) && static_cast<off_t>(bytes.size()) > oldSize) {
        // A file system that cannot reserve room: the bytes past the old end
        // are written first, which takes the room for them.
        const std::string_view tail = bytes.substr(static_cast<size_t>(oldSize));
        error = 0;
        for (off_t at = oldSize; !error && at < static_cast<off_t>(bytes.size());) {
            const size_t from = static_cast<size_t>(at - oldSize);
            const ssize_t written = pwrite(fd, tail.data() + from, tail.size() - from, at);
            if (written > 0)
                at += written;
            else if (written == 0)
                error = ENOSPC;
            else if (errno != EINTR)
                error = errno;
        }
    } else if (error == EOPNOTSUPP || error == ENOSYS) {
        error = 0; // nothing grows: the old blocks take the new bytes
    }
    if (error) {
        struct stat info {};
        if (fstat(fd, &info) == 0 && info.st_size != oldSize)
            (void)!ftruncate(fd, oldSize);
    }
    return error;
}

enum class TInPlace {
    Linked,  // the file has a second name: written in place only while it has
    Refused, // the rename cannot be done or would change more than the content
};

// The existing file, the one target names and describes, written in place:
// locked, its old content kept in a copy beside it, room for the new bytes
// reserved, the bytes written, the rest cut off, flushed; then the copy is
// removed. A full disk, a quota or a file size limit fails before the old
// content is touched. Where the folder takes no new file, or any it takes
// could not be removed again, or the file cannot be read, there is no copy.
// Empty where the file is no longer the one described, or has lost its
// second name, so that the save looks again.
std::optional<TReplaceOutcome> WriteInPlace(const TTarget& target, std::string_view bytes, TInPlace why,
                                            bool copyAllowed)
{
    const int folder = target.Folder.Get();
    const char* name = target.Name.c_str();
    bool readable = true;
    TFd fd(openat(folder, name, O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!fd && errno == EACCES) {
        readable = false;
        fd = TFd(openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    }
    if (!fd)
        return errno == ENOENT || errno == ELOOP ? std::nullopt
                                                 : std::optional(Failure(TReplaceResult::CreateFailed, errno));
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    if (!SameFile(info, target.Info))
        return std::nullopt;
    if (const int error = LockForWriting(fd.Get()))
        return Failure(TReplaceResult::CreateFailed, error);
    // Another save may have replaced the file while this one waited.
    struct stat named {};
    if (fstat(fd.Get(), &info) != 0 || fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(info, named) || (why == TInPlace::Linked && info.st_nlink < 2))
        return std::nullopt;

    const std::string copy = CopyName(fd.Get());
    TCopy copied = TCopy::None;
    if (readable && copyAllowed) {
        if (const int error = KeepOldContent(folder, fd.Get(), copy, copied))
            return Failure(TReplaceResult::WriteFailed, error);
    }
    if (const int error = Reserve(fd.Get(), info.st_size, bytes)) {
        // A copy an earlier save left may hold more than the file now.
        if (copied == TCopy::Made)
            unlinkat(folder, copy.c_str(), 0);
        return Failure(TReplaceResult::WriteFailed, error);
    }
    if (const int error = WriteFlushClose(fd, bytes, info.st_size))
        return Failure(TReplaceResult::WriteFailed, error);
    if (copied != TCopy::None)
        unlinkat(folder, copy.c_str(), 0);
    return TReplaceOutcome{};
}

// A file new in a folder that takes names but lets none go (append-only):
// made under its own name and written there, as no temporary file could be
// removed again.
std::optional<TReplaceOutcome> WriteNew(const TTarget& target, std::string_view bytes, int listing)
{
    TFd fd(openat(target.Folder.Get(), target.Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd)
        return errno == EEXIST ? std::nullopt : std::optional(Failure(TReplaceResult::CreateFailed, errno));
    if (const int error = WriteFlushClose(fd, bytes))
        return Failure(TReplaceResult::WriteFailed, error);
    if (listing >= 0 && fsync(listing) != 0 && errno != EINVAL && errno != ENOTSUP)
        return Failure(TReplaceResult::WriteFailed, errno);
    return TReplaceOutcome{};
}

// One look at the target and the save that follows from it; empty where
// what was found changed under the save (another program replaced or linked
// the file), so that it looks again.
std::optional<TReplaceOutcome> ReplaceAsFound(const fs::path& path, TSaveContent& content)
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

    // A temporary file that could not be removed again would stay for good.
    const bool removable = NamesCanBeRemoved(listing.Get());
    if (!removable)
        return target.Exists ? WriteInPlace(target, content.Whole(), TInPlace::Refused, false)
                             : WriteNew(target, content.Whole(), listing.Get());
    // A second name would keep the old content after a rename.
    if (target.Exists && target.Info.st_nlink > 1)
        return WriteInPlace(target, content.Whole(), TInPlace::Linked, true);

    std::string temporary;
    TFd fd = CreateTemporary(folder, temporary);
    if (!fd) {
        const int error = errno;
        if (target.Exists &&
            (FolderRefuses(error) || (error == ENOSPC && NoInodesButRoom(folder, content.Whole().size()))))
            return WriteInPlace(target, content.Whole(), TInPlace::Refused, true);
        return Failure(TReplaceResult::CreateFailed, error);
    }
    const auto giveUp = [&] {
        fd.Close();
        unlinkat(folder, temporary.c_str(), 0);
    };
    if (target.Exists) {
        // The new file is made what the file under the name is now, read
        // from that file itself, whatever another program did since the
        // first look.
        const TFd current(openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        const int openError = current ? 0 : errno;
        struct stat now {};
        if (!current && openError != EACCES) {
            giveUp();
            return std::nullopt; // gone or no longer a file: looked at anew
        }
        if (current && (fstat(current.Get(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_nlink > 1)) {
            giveUp();
            return std::nullopt;
        }
        if (!current || !KeepIdentity(current.Get(), now, fd.Get())) {
            giveUp();
            if (current)
                target.Info = now;
            return WriteInPlace(target, content.Whole(), TInPlace::Refused, true);
        }
    }

    int error = 0;
    try {
        error = WriteFlushClose(fd, content);
    } catch (...) {
        // Making the content failed (out of memory): no temporary file stays.
        fd.Close();
        unlinkat(folder, temporary.c_str(), 0);
        throw;
    }
    if (error) {
        unlinkat(folder, temporary.c_str(), 0);
        return Failure(TReplaceResult::WriteFailed, error);
    }
    if (renameat(folder, temporary.c_str(), folder, name) != 0) {
        const int error = errno;
        unlinkat(folder, temporary.c_str(), 0);
        if (target.Exists && FolderRefuses(error))
            return WriteInPlace(target, content.Whole(), TInPlace::Refused, true);
        return Failure(TReplaceResult::CreateFailed, error);
    }
    // The target holds the new bytes now. Where the folder can be flushed, a
    // failure of that flush is reported: the rename may not be on the disk
    // yet, and after a crash the old file may be back. Some file systems
    // cannot flush a folder; the rename stands there as it is.
    if (listing && fsync(listing.Get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return Failure(TReplaceResult::WriteFailed, errno);
    return TReplaceOutcome{};
}

TReplaceOutcome Replace(const fs::path& path, TSaveContent&& content)
{
    // Each look that finds the file changed is one more program's save in
    // between; so many in a row mean the file is never still.
    for (int look = 0; look < 100; ++look) {
        if (auto outcome = ReplaceAsFound(path, content))
            return *outcome;
    }
    return Failure(TReplaceResult::CreateFailed, EBUSY);
}

} // namespace

TReplaceOutcome ReplaceFileDurably(const fs::path& path, std::string_view bytes)
{
    return Replace(path, TSaveContent(bytes));
}

TReplaceOutcome ReplaceFileDurably(const fs::path& path, const TContent& content)
{
    return Replace(path, TSaveContent(content));
}

fs::path FullPath(const fs::path& path)
{
    std::error_code ec;
    auto full = fs::absolute(path, ec);
    return ec ? path : full.lexically_normal();
}

std::string PathToUtf8(const fs::path& path)
{
    return ValidUtf8(path.native());
}

} // namespace zettlon::platform
