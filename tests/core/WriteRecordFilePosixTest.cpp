// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// What only a POSIX system lets a test do to a save: symbolic links, other
// users, file systems of the test's own (read-only, full, without inodes),
// mounts, extended attributes, long paths and a file size limit.

#include "FileReplace.h"
#include "TempFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace zettlon;
using namespace testing_files;

// A folder flush that fails. No file system can be made to fail exactly
// that one call after the file's own flush succeeded, so the system call
// is answered here for folders while gFolderFlushError is set; every other
// flush, and every flush while it is 0, goes to the system.
//
// The calls that change a file's content or name are passed on to the
// system too, and noted: while gTracing is set, each in gTrace, with the
// file's number; at any time, a file with one name changed in place
// (reserved or cut) in gInPlaceOnOneName.
namespace {
std::atomic<int> gFolderFlushError{0};
std::atomic<int> gFolderFlushes{0};
std::atomic<int> gInPlaceOnOneName{0};

struct TCall {
    std::string What; // "write", "flush", "reserve", "cut", "rename", "remove"
    ino_t File;       // the file written, flushed or renamed; the folder flushed
    std::string Name; // the new name of a rename, the name removed
    bool operator==(const TCall&) const = default;
};
std::atomic<bool> gTracing{false};
std::vector<TCall> gTrace;

void Note(const char* what, int fd, const char* name = "")
{
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return;
    const std::string call = what;
    if ((call == "reserve" || call == "cut") && S_ISREG(info.st_mode) && info.st_nlink == 1)
        ++gInPlaceOnOneName;
    if (gTracing)
        gTrace.push_back({call, info.st_ino, name});
}

void NoteAt(const char* what, int folder, const char* name, const char* newName)
{
    struct stat info {};
    if (gTracing && fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
        gTrace.push_back({what, info.st_ino, newName});
}
} // namespace

extern "C" int fsync(int fd)
{
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ++gFolderFlushes;
        if (const int error = gFolderFlushError.load()) {
            errno = error;
            return -1;
        }
    }
    Note("flush", fd);
    return static_cast<int>(syscall(SYS_fsync, fd));
}

// The process is killed in the middle of its first write into this file.
std::atomic<ino_t> gKilledWritingInto{0};

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    Note("write", fd);
    struct stat info {};
    if (gKilledWritingInto != 0 && fstat(fd, &info) == 0 && info.st_ino == gKilledWritingInto) {
        syscall(SYS_pwrite64, fd, buffer, count / 2, offset);
        raise(SIGKILL);
    }
    return syscall(SYS_pwrite64, fd, buffer, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset)
{
    return pwrite(fd, buffer, count, offset);
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length)
{
    Note("reserve", fd);
    return static_cast<int>(syscall(SYS_fallocate, fd, mode, offset, length));
}

extern "C" int fallocate64(int fd, int mode, off_t offset, off_t length)
{
    return fallocate(fd, mode, offset, length);
}

extern "C" int ftruncate(int fd, off_t length)
{
    Note("cut", fd);
    return static_cast<int>(syscall(SYS_ftruncate, fd, length));
}

extern "C" int ftruncate64(int fd, off_t length)
{
    return ftruncate(fd, length);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    NoteAt("rename", fromFolder, from, to);
    return static_cast<int>(syscall(SYS_renameat2, fromFolder, from, toFolder, to, 0));
}

extern "C" int unlinkat(int folder, const char* name, int flags)
{
    if (gTracing)
        gTrace.push_back({"remove", 0, name});
    return static_cast<int>(syscall(SYS_unlinkat, folder, name, flags));
}

namespace {

// The user a test saves as where root would not be refused anything.
constexpr uid_t kUser = 65534;
constexpr gid_t kGroup = 65534;

bool IsRoot()
{
    return geteuid() == 0;
}

struct stat StatOf(const fs::path& p)
{
    struct stat info {};
    EXPECT_EQ(lstat(p.c_str(), &info), 0) << p << ": " << std::strerror(errno);
    return info;
}

// The message of a save run in a child process as user and group, without
// supplementary groups; a text in angle brackets if the child did not run it.
std::string MessageAs(uid_t user, gid_t group, const fs::path& target, const std::string& text)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "<no pipe>";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0))
            _exit(2);
        if (geteuid() != user)
            _exit(3);
        const std::string message = MessageOf(target, text);
        if (write(channel[1], message.data(), message.size()) != static_cast<ssize_t>(message.size()))
            _exit(4);
        _exit(0);
    }
    close(channel[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child ended with status " + std::to_string(status) + ">";
    return message;
}

// The user a test saves as: another than root where the test runs as root.
uid_t TestUser()
{
    return IsRoot() ? kUser : geteuid();
}

gid_t TestGroup()
{
    return IsRoot() ? kGroup : getegid();
}

std::string Attribute(const fs::path& p, const char* name, int* error = nullptr)
{
    char value[1024];
    const ssize_t n = lgetxattr(p.c_str(), name, value, sizeof value);
    if (error)
        *error = n < 0 ? errno : 0;
    return n < 0 ? std::string() : std::string(value, static_cast<size_t>(n));
}

std::set<std::string> AttributeNames(const fs::path& p)
{
    char list[4096];
    const ssize_t n = llistxattr(p.c_str(), list, sizeof list);
    std::set<std::string> names;
    for (ssize_t at = 0; at < n;) {
        names.insert(list + at);
        at += static_cast<ssize_t>(std::strlen(list + at)) + 1;
    }
    return names;
}

// A POSIX ACL as the kernel stores it in system.posix_acl_access and
// system.posix_acl_default: version 2, then tag, permissions and id of each
// entry, little-endian.
std::string Acl(std::initializer_list<std::tuple<uint16_t, uint16_t, uint32_t>> entries)
{
    std::string bytes;
    const auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const auto& [tag, perm, id] : entries) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return bytes;
}
constexpr uint16_t kUserObj = 0x01, kNamedUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr uint32_t kNoId = 0xFFFFFFFF;

// A program that saves the file over and over, by turns the two texts of
// SaveLoopText, killed after the given time.
void SaveKilledAfter(const fs::path& target, useconds_t wait)
{
    const pid_t child = fork();
    if (child == 0) {
        for (int i = 0;; ++i)
            MessageOf(target, SaveLoopText(i % 2));
    }
    usleep(wait);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

class PosixFileTest : public TempFolderTest {
protected:
    void TearDown() override
    {
        for (const auto& [p, flag] : Flagged) {
            SetFlag(p, flag, false);
        }
        for (auto it = Mounts.rbegin(); it != Mounts.rend(); ++it)
            umount2(it->c_str(), MNT_DETACH);
        for (const auto& image : Images)
            fs::remove(image);
        TempFolderTest::TearDown();
    }

    // A tmpfs with the given options over a folder; false where mounting is not allowed.
    bool MountTmpfs(const std::string& options, const fs::path& at = {})
    {
        const fs::path where = at.empty() ? Folder : at;
        if (mount("tmpfs", where.c_str(), "tmpfs", 0, (options + ",mode=0755").c_str()) != 0)
            return false;
        Mounts.push_back(where);
        return true;
    }

    bool BindMount(const fs::path& from, const fs::path& to)
    {
        if (mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        Mounts.push_back(to);
        return true;
    }

    bool SetImmutable(const fs::path& p, bool on) { return SetFlag(p, FS_IMMUTABLE_FL, on); }

    // Sets or clears a flag of a folder (chattr); false, with errno, where it cannot.
    bool SetFlag(const fs::path& p, int flag, bool on)
    {
        const int fd = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | flag) : (flags & ~flag);
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        const int error = errno;
        close(fd);
        errno = error;
        if (done && on)
            Flagged.emplace_back(p, flag);
        return done;
    }

    // Fills the file system of the folder with files of one page each, until
    // no page is left; their number.
    int FillDisk()
    {
        const std::string page(4096, 'x');
        for (int pages = 0;; ++pages) {
            const fs::path filler = Folder / ("f" + std::to_string(pages));
            const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0) {
                ADD_FAILURE() << "filler " << pages << ": " << std::strerror(errno);
                return pages;
            }
            const ssize_t n = write(fd, page.data(), page.size());
            close(fd);
            if (n != static_cast<ssize_t>(page.size())) {
                fs::remove(filler);
                return pages;
            }
        }
    }

    std::vector<fs::path> Mounts;
    std::vector<std::pair<fs::path, int>> Flagged;
    // Images of file systems in the build folder, mounted by the test.
    std::vector<fs::path> Images;
};

} // namespace

TEST_F(PosixFileTest, LinkedFileIsReplacedAndLinkStays)
{
    fs::create_directory(Folder / "daten");
    Put(Folder / "daten" / "E1.txt", kOld);
    fs::create_symlink("daten/E1.txt", Folder / "link.txt");
    WriteRecordFile(Folder / "link.txt", kRecord);
    EXPECT_TRUE(fs::is_symlink(Folder / "link.txt"));
    EXPECT_EQ(Read(Folder / "daten" / "E1.txt"), kRecord);
    EXPECT_EQ(Entries(Folder / "daten"), (std::set<std::string>{"E1.txt"}));
}

TEST_F(PosixFileTest, WriteProtectedFileStaysProtected)
{
    // Runs as an unprivileged user, since permission bits do not hold for root.
    ASSERT_EQ(chown(Folder.c_str(), TestUser(), TestGroup()), 0);
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    ASSERT_EQ(chown(target.c_str(), TestUser(), TestGroup()), 0);
    fs::permissions(target, fs::perms(0444));
    EXPECT_EQ(MessageAs(TestUser(), TestGroup(), target, kRecord),
              "Datei \"" + Str(target) + "\" kann nicht erstellt werden. Keine Berechtigung");
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});
}

TEST_F(PosixFileTest, ReadOnlyFileSystem)
{
    if (!MountTmpfs("size=64k"))
        GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << std::strerror(errno);
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    ASSERT_EQ(mount("tmpfs", Folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    for (const fs::path& p : {target, Folder / "E2.txt"}) {
        const std::string message = MessageOf(p, kRecord);
        EXPECT_EQ(message, "Datei \"" + Str(p) + "\" kann nicht erstellt werden. Das Dateisystem ist nur lesbar");
    }
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});
}

TEST_F(PosixFileTest, FullDiskKeepsTheOldFile)
{
    if (!MountTmpfs("size=64k"))
        GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << std::strerror(errno);
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    // Fill the disk, then free one page: the record's first write is short,
    // the next one finds no space.
    const int pages = FillDisk();
    ASSERT_GT(pages, 1);
    fs::remove(Folder / "f0");
    const std::string big(3 * 4096, 'r');
    EXPECT_EQ(MessageOf(target, big), "Stream-Schreibfehler");
    EXPECT_EQ(Read(target), kOld);
    EXPECT_FALSE(fs::exists(Folder / "f0"));
    EXPECT_EQ(Entries(Folder).size(), static_cast<size_t>(pages)) << "no temporary file is left";

    // Once there is room again the same save succeeds.
    fs::remove(Folder / "f1");
    fs::remove(Folder / "f2");
    fs::remove(Folder / "f3");
    WriteRecordFile(target, big);
    EXPECT_EQ(Read(target), big);
}

TEST_F(PosixFileTest, FullDiskStopsContentMadeWhileWrittenAndKeepsTheOldFile)
{
    if (!MountTmpfs("size=64k"))
        GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << std::strerror(errno);
    const fs::path target = Folder / "tabelle.csv";
    Put(target, kOld);
    // 10 MB for a disk of 64 KiB.
    std::atomic<int> given{0};
    const auto table = platform::MadeAhead(
        [&](const platform::TPiece& piece) {
            const std::string row(1000, 'z');
            for (int i = 0; i < 10000 && piece(row); ++i)
                ++given;
        },
        4096);
    const auto outcome = platform::ReplaceFileDurably(target, table);
    EXPECT_EQ(outcome.Result, platform::TReplaceResult::WriteFailed);
    EXPECT_FALSE(outcome.Reason.empty());
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"tabelle.csv"}) << "no temporary file is left";
    EXPECT_LT(given, 200) << "the table was made on after the disk was full";
}

TEST_F(PosixFileTest, FileSizeLimitKeepsTheOldFile)
{
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    limit.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const std::string message = MessageOf(target, kRecord); // 127 bytes: 100 written, then EFBIG
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(message, "Stream-Schreibfehler");
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});
}

TEST_F(PosixFileTest, FolderThatCannotBeReadIsNoReasonToFail)
{
    // Writable and searchable, not readable: the folder cannot be opened to be flushed.
    const fs::path folder = Folder / "nurschreiben";
    fs::create_directory(folder);
    ASSERT_EQ(chown(folder.c_str(), TestUser(), TestGroup()), 0);
    fs::permissions(folder, fs::perms(0333));
    const fs::path target = folder / "E1.txt";
    EXPECT_EQ(MessageAs(TestUser(), TestGroup(), target, kRecord), "") << "new file";
    EXPECT_EQ(MessageAs(TestUser(), TestGroup(), target, "zweiter Text"), "") << "replaced file";
    fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(Read(target), "zweiter Text");
    EXPECT_EQ(Entries(folder), std::set<std::string>{"E1.txt"});
}

TEST_F(PosixFileTest, FailedFolderFlushIsReportedWithTheNewContentInPlace)
{
    struct Case {
        int error;
        const char* message;
    };
    // An I/O error is a failure; a file system that cannot flush folders is not.
    const Case cases[] = {{EIO, "Stream-Schreibfehler"}, {EINVAL, ""}, {EOPNOTSUPP, ""}};
    const fs::path target = Folder / "E1.txt";
    for (const auto& c : cases) {
        Put(target, kOld);
        gFolderFlushes = 0;
        gFolderFlushError = c.error;
        const std::string message = MessageOf(target, kRecord);
        gFolderFlushError = 0;
        EXPECT_EQ(gFolderFlushes.load(), 1) << std::strerror(c.error);
        EXPECT_EQ(message, c.message) << std::strerror(c.error);
        EXPECT_EQ(Read(target), kRecord) << std::strerror(c.error);
        EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"}) << std::strerror(c.error);
        // Saving again is safe.
        EXPECT_EQ(MessageOf(target, "zweiter Text"), "");
        EXPECT_EQ(Read(target), "zweiter Text");
    }
}

TEST_F(PosixFileTest, WritableFileIsWrittenInPlaceWhereTheRenameWouldChangeIt)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make folders and files of other users";
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        gid_t fileGroup;
        mode_t fileMode;
        bool secondName;
        uid_t saver;
        bool inPlace;
    };
    const Case cases[] = {
        {"own file in own folder", 0755, kUser, kUser, kGroup, 0640, false, kUser, false},
        {"another user's file, saved by root", 0755, 0, kUser, kGroup, 0640, false, 0, false},
        {"folder not writable", 0755, 0, kUser, kGroup, 0644, false, kUser, true},
        {"another user's writable file in a sticky folder", 01777, 0, 0, 0, 0666, false, kUser, true},
        {"another user's writable file", 0755, kUser, 0, 0, 0666, false, kUser, true},
        {"a group the user is not in", 0755, kUser, kUser, 0, 0664, false, kUser, true},
        {"a second name", 0755, kUser, kUser, kGroup, 0644, true, kUser, true},
        {"a second name, saved by root", 0755, 0, kUser, kGroup, 0644, true, 0, true},
    };
    int number = 0;
    for (const auto& c : cases) {
        const fs::path folder = Folder / ("fall" + std::to_string(++number));
        fs::create_directory(folder);
        ASSERT_EQ(chown(folder.c_str(), c.folderOwner, c.folderOwner == 0 ? 0 : kGroup), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        const fs::path target = folder / "E1.txt";
        Put(target, kOld);
        ASSERT_EQ(chown(target.c_str(), c.fileOwner, c.fileGroup), 0);
        ASSERT_EQ(chmod(target.c_str(), c.fileMode), 0);
        std::set<std::string> names = {"E1.txt"};
        if (c.secondName) {
            ASSERT_EQ(link(target.c_str(), (folder / "zweiter Name.txt").c_str()), 0);
            names.insert("zweiter Name.txt");
        }
        const struct stat before = StatOf(target);

        EXPECT_EQ(MessageAs(c.saver, c.saver == 0 ? 0 : kGroup, target, kRecord), "") << c.name;

        const struct stat after = StatOf(target);
        EXPECT_EQ(Read(target), kRecord) << c.name;
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace) << c.name;
        EXPECT_EQ(after.st_uid, c.fileOwner) << c.name;
        EXPECT_EQ(after.st_gid, c.fileGroup) << c.name;
        EXPECT_EQ(after.st_mode & 07777, c.fileMode) << c.name;
        EXPECT_EQ(after.st_nlink, before.st_nlink) << c.name;
        EXPECT_EQ(Entries(folder), names) << c.name << ": no temporary file is left";
        if (c.secondName) {
            EXPECT_EQ(Read(folder / "zweiter Name.txt"), kRecord) << c.name;
        }
    }
    // Where no file is there to be written, the folder's refusal stands.
    const fs::path fresh = Folder / "fall3" / "E2.txt";
    EXPECT_EQ(MessageAs(kUser, kGroup, fresh, kRecord),
              "Datei \"" + Str(fresh) + "\" kann nicht erstellt werden. Keine Berechtigung");
    EXPECT_EQ(Entries(Folder / "fall3"), std::set<std::string>{"E1.txt"});
}

TEST_F(PosixFileTest, ImmutableFolderHasItsFileWrittenInPlace)
{
    if (!IsRoot())
        GTEST_SKIP() << "only root may make a folder immutable";
    fs::path folder = Folder / "fest";
    fs::create_directory(folder);
    Put(folder / "E1.txt", kOld);
    if (!SetImmutable(folder, true)) {
        // The test's file system may not know the flag; a tmpfs does.
        const std::string first = std::strerror(errno);
        fs::remove_all(folder);
        if (!MountTmpfs("size=64k"))
            GTEST_SKIP() << "the test folder's file system cannot make a folder immutable (" << first
                         << ") and no tmpfs may be mounted";
        fs::create_directory(folder);
        Put(folder / "E1.txt", kOld);
        if (!SetImmutable(folder, true))
            GTEST_SKIP() << "neither the test folder's file system (" << first << ") nor a tmpfs ("
                         << std::strerror(errno) << ") can make a folder immutable";
    }
    const fs::path target = folder / "E1.txt";
    const struct stat before = StatOf(target);
    // Root is refused by an immutable folder as anyone is.
    EXPECT_EQ(MessageOf(target, kRecord), "");
    EXPECT_EQ(Read(target), kRecord);
    EXPECT_EQ(StatOf(target).st_ino, before.st_ino);
    const fs::path fresh = folder / "E2.txt";
    EXPECT_EQ(MessageOf(fresh, kRecord),
              "Datei \"" + Str(fresh) + "\" kann nicht erstellt werden. Die Operation ist nicht erlaubt");
    EXPECT_EQ(Entries(folder), std::set<std::string>{"E1.txt"});
}

TEST_F(PosixFileTest, BindMountedFileIsWrittenInPlace)
{
    if (!IsRoot())
        GTEST_SKIP() << "only root may bind-mount a file";
    // A file mounted over the target, in a writable folder and in a read-only one.
    const fs::path source = Folder / "quelle.txt";
    Put(source, kOld);
    const fs::path folder = Folder / "ziel";
    fs::create_directory(folder);
    const fs::path target = folder / "E1.txt";
    Put(target, "");
    if (!BindMount(source, target))
        GTEST_SKIP() << "bind mounts are not allowed here: " << std::strerror(errno);
    EXPECT_EQ(MessageOf(target, kRecord), "");
    EXPECT_EQ(Read(source), kRecord);
    EXPECT_EQ(Entries(folder), std::set<std::string>{"E1.txt"});

    const fs::path source2 = Folder / "quelle2.txt";
    Put(source2, kOld);
    const fs::path readOnly = Folder / "nurlesbar";
    fs::create_directory(readOnly);
    ASSERT_TRUE(MountTmpfs("size=64k", readOnly)) << std::strerror(errno);
    const fs::path target2 = readOnly / "E1.txt";
    Put(target2, "");
    ASSERT_TRUE(BindMount(source2, target2)) << std::strerror(errno);
    ASSERT_EQ(mount("tmpfs", readOnly.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    EXPECT_EQ(MessageOf(target2, kRecord), "");
    EXPECT_EQ(Read(source2), kRecord);
    EXPECT_EQ(Entries(readOnly), std::set<std::string>{"E1.txt"});
}

TEST_F(PosixFileTest, NoInodesLeftHasTheFileWrittenInPlaceButAFullDiskDoesNot)
{
    if (!MountTmpfs("size=256k,nr_inodes=16"))
        GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << std::strerror(errno);
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    const fs::path filler = Folder / "f";
    Put(filler, "");
    int files = 0;
    for (;; ++files) {
        const int fd = open((Folder / ("i" + std::to_string(files))).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            ASSERT_EQ(errno, ENOSPC);
            break;
        }
        close(fd);
    }
    ASSERT_GT(files, 0);
    const auto entries = Entries(Folder);
    const ino_t inode = StatOf(target).st_ino;

    EXPECT_EQ(MessageOf(target, kRecord), "");
    EXPECT_EQ(Read(target), kRecord);
    EXPECT_EQ(StatOf(target).st_ino, inode);
    // A new file cannot be made.
    const fs::path fresh = Folder / "E2.txt";
    EXPECT_EQ(MessageOf(fresh, kRecord), "Datei \"" + Str(fresh) +
                                             "\" kann nicht erstellt werden. Auf dem Gerät ist kein Speicherplatz "
                                             "mehr verfügbar");

    // With the disk full as well, the file is not touched.
    const int fd = open(filler.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const std::string page(4096, 'x');
    while (write(fd, page.data(), page.size()) > 0) {
    }
    close(fd);
    const std::string big(3 * 4096, 'r');
    EXPECT_EQ(MessageOf(target, big), "Datei \"" + Str(target) +
                                          "\" kann nicht erstellt werden. Auf dem Gerät ist kein Speicherplatz "
                                          "mehr verfügbar");
    EXPECT_EQ(Read(target), kRecord);
    EXPECT_EQ(Entries(Folder), entries);
}

TEST_F(PosixFileTest, WriteInPlaceThatDoesNotFitKeepsTheOldContent)
{
    if (!MountTmpfs("size=256k"))
        GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << std::strerror(errno);
    const std::string old(30000, 'o');   // 8 pages
    const std::string big(50000, 'n');   // 13 pages
    const std::string small(10000, 's'); // 3 pages
    struct Case {
        const char* name;
        const std::string& text;
        int pagesFree;    // on the disk when the save starts
        rlim_t sizeLimit; // of a file, for the saving process
    };
    const Case cases[] = {
        {"room for the copy, not for the new content", big, 10, RLIM_INFINITY},
        {"no room for the copy", small, 4, RLIM_INFINITY},
        {"a file size limit below the new size", big, 40, 40000},
    };
    const fs::path target = Folder / "E1.txt";
    for (const auto& c : cases) {
        Put(target, old);
        ASSERT_EQ(link(target.c_str(), (Folder / "E1b.txt").c_str()), 0);
        const int pages = FillDisk();
        for (int i = 0; i < c.pagesFree; ++i)
            fs::remove(Folder / ("f" + std::to_string(i)));
        const auto entries = Entries(Folder);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit oldLimit{};
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit limit = oldLimit;
        limit.rlim_cur = c.sizeLimit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const std::string message = MessageOf(target, c.text);
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(message, "Stream-Schreibfehler") << c.name;
        EXPECT_EQ(Read(target), old) << c.name;
        EXPECT_EQ(Read(Folder / "E1b.txt"), old) << c.name;
        EXPECT_EQ(Entries(Folder), entries) << c.name << ": no copy and no temporary file is left";

        // Saving again, once there is room, writes the whole file.
        for (int i = c.pagesFree; i < pages; ++i)
            fs::remove(Folder / ("f" + std::to_string(i)));
        EXPECT_EQ(MessageOf(target, c.text), "") << c.name;
        EXPECT_EQ(Read(Folder / "E1b.txt"), c.text) << c.name;
        EXPECT_EQ(Entries(Folder), (std::set<std::string>{"E1.txt", "E1b.txt"})) << c.name;
        fs::remove(Folder / "E1b.txt");
    }
}

TEST_F(PosixFileTest, CallsThatMakeASaveDurableComeInTheirOrder)
{
    const fs::path target = Folder / "E1.txt";
    const ino_t folder = StatOf(Folder).st_ino;
    const auto traced = [&](const std::string& text) {
        gTrace.clear();
        gTracing = true;
        const std::string message = MessageOf(target, text);
        gTracing = false;
        EXPECT_EQ(message, "");
        EXPECT_EQ(Read(target), text);
        return gTrace;
    };
    // Where in the trace a call is; past its end if it is not there.
    const auto at = [](const std::vector<TCall>& trace, const TCall& call, size_t from = 0) {
        return static_cast<size_t>(std::find(trace.begin() + static_cast<long>(from), trace.end(), call) -
                                   trace.begin());
    };

    // By the rename: the new file written and flushed, renamed over the
    // target, then the folder flushed; nothing of the old file touched.
    Put(target, kOld);
    const ino_t old = StatOf(target).st_ino;
    auto trace = traced(kRecord);
    const ino_t fresh = StatOf(target).st_ino;
    ASSERT_NE(fresh, old);
    const size_t written = at(trace, {"write", fresh, ""});
    const size_t flushed = at(trace, {"flush", fresh, ""}, written);
    const size_t renamed = at(trace, {"rename", fresh, "E1.txt"}, flushed);
    const size_t folderFlushed = at(trace, {"flush", folder, ""}, renamed);
    EXPECT_LT(folderFlushed, trace.size()) << "written, flushed, renamed, folder flushed";
    for (const auto& call : trace) {
        EXPECT_NE(call.File, old) << call.What;
    }

    // In place: the old content in a copy, whole under its own name and that
    // name flushed, before the file is reserved, written and flushed; then
    // the copy goes.
    ASSERT_EQ(link(target.c_str(), (Folder / "E1b.txt").c_str()), 0);
    trace = traced(std::string(5000, 'x'));
    ASSERT_EQ(StatOf(target).st_ino, fresh);
    const auto copy = std::find_if(trace.begin(), trace.end(), [](const TCall& call) {
        return call.What == "rename" && call.Name.rfind(".zettlon-kopie-", 0) == 0;
    });
    ASSERT_NE(copy, trace.end());
    const size_t copyRenamed = static_cast<size_t>(copy - trace.begin());
    EXPECT_LT(at(trace, {"flush", copy->File, ""}), copyRenamed) << "the copy flushed before it takes its name";
    const size_t copyNamed = at(trace, {"flush", folder, ""}, copyRenamed);
    const size_t reserved = at(trace, {"reserve", fresh, ""}, copyNamed);
    const size_t writtenInPlace = at(trace, {"write", fresh, ""}, reserved);
    const size_t flushedInPlace = at(trace, {"flush", fresh, ""}, writtenInPlace);
    const size_t copyRemoved = at(trace, {"remove", 0, copy->Name}, flushedInPlace);
    EXPECT_LT(copyRemoved, trace.size()) << "copy named and flushed, file reserved, written, flushed, copy removed";
    EXPECT_EQ(at(trace, {"write", fresh, ""}), writtenInPlace) << "nothing written before the reservation";
    EXPECT_EQ(Entries(Folder), (std::set<std::string>{"E1.txt", "E1b.txt"}));

    // A shorter text has the rest cut off after it is written.
    trace = traced("kurz");
    const size_t cut = at(trace, {"cut", fresh, ""});
    EXPECT_LT(at(trace, {"write", fresh, ""}), cut);
    EXPECT_LT(cut, at(trace, {"flush", fresh, ""}, cut));
    EXPECT_EQ(Read(Folder / "E1b.txt"), "kurz");
}

TEST_F(PosixFileTest, SavesOfOneFileByTwoProgramsAreAlwaysWholeAndNeverInPlace)
{
    // Two programs save one file by turns as fast as they can, while this
    // one reads it; then both are killed at random moments. The file has
    // one name all along, so no save writes it in place, whatever the other
    // does in between; the programs save as an unprivileged user.
    ASSERT_EQ(chown(Folder.c_str(), TestUser(), TestGroup()), 0);
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    ASSERT_EQ(chown(target.c_str(), TestUser(), TestGroup()), 0);
    const std::vector<std::vector<std::string>> texts = {{std::string(3000, 'a'), std::string(9000, 'b')},
                                                         {std::string(6000, 'c'), std::string(500, 'd')}};
    const auto whole = [&](const std::string& content) {
        if (content == kOld)
            return true;
        for (const auto& own : texts)
            if (std::find(own.begin(), own.end(), content) != own.end())
                return true;
        return false;
    };
    // A saving program: exits 0 after rounds saves, or 8 seconds on a slow
    // disk (never, with 0), if each succeeded and none wrote the file in place.
    const auto startSaver = [&](const std::vector<std::string>& own, int rounds) {
        const pid_t child = fork();
        if (child == 0) {
            if (IsRoot() && (setgroups(0, nullptr) != 0 || setgid(kGroup) != 0 || setuid(kUser) != 0))
                _exit(3);
            gInPlaceOnOneName = 0; // what this process did before the fork
            bool failed = false;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
            for (int i = 0; rounds == 0 || (i < rounds && std::chrono::steady_clock::now() < end); ++i)
                failed = !MessageOf(target, own[static_cast<size_t>(i) % own.size()]).empty() || failed;
            _exit((failed ? 1 : 0) | (gInPlaceOnOneName ? 2 : 0));
        }
        return child;
    };

    const pid_t savers[2] = {startSaver(texts[0], 1500), startSaver(texts[1], 1500)};
    int reads = 0, torn = 0, running = 2, statuses[2] = {-1, -1};
    while (running > 0) {
        ++reads;
        const std::string content = Read(target);
        if (!whole(content) && ++torn <= 3)
            ADD_FAILURE() << "read " << reads << ": " << content.size() << " bytes";
        for (int k = 0; k < 2; ++k) {
            if (statuses[k] == -1 && waitpid(savers[k], &statuses[k], WNOHANG) == savers[k])
                --running;
        }
    }
    for (const int status : statuses) {
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a save failed, 2: a file with one name written in place";
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    std::printf("%d reads of the file while two programs saved it, none torn\n", reads);
    EXPECT_GT(reads, 100);
    EXPECT_TRUE(whole(Read(target)));
    EXPECT_EQ(StatOf(target).st_uid, TestUser());

    for (int round = 0; round < 150; ++round) {
        const pid_t pair[2] = {startSaver(texts[0], 0), startSaver(texts[1], 0)};
        usleep(static_cast<useconds_t>(500 + (round * 619) % 6000));
        for (const pid_t child : pair)
            kill(child, SIGKILL);
        for (const pid_t child : pair) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": " << status;
        }
        const std::string content = Read(target);
        ASSERT_TRUE(whole(content)) << "round " << round << ": " << content.size() << " bytes";
    }
    // What the killed saves left is all of the temporary naming.
    for (const auto& name : Entries(Folder)) {
        if (name != "E1.txt") {
            EXPECT_EQ(name.substr(0, 9), ".zettlon-") << name;
            EXPECT_EQ(name.substr(name.size() - 4), ".tmp") << name;
        }
    }
}

TEST_F(PosixFileTest, LinkedFileKilledAtAnyMomentIsWholeInTheFileOrItsCopy)
{
    // A file with a second name is written in place; killed at any moment,
    // the old or the new record is whole in the file or in the copy beside
    // it, and the next save that ends removes the copy.
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    ASSERT_EQ(link(target.c_str(), (Folder / "E1b.txt").c_str()), 0);
    int partial = 0;
    for (int round = 0; round < 200; ++round) {
        SaveKilledAfter(target, static_cast<useconds_t>(300 + (round * 397) % 6000));
        ASSERT_TRUE(WholeInFileOrCopy(target, Folder / "E1b.txt", partial)) << "round " << round;
    }
    std::printf("%d of 200 kills left the file partial, its copy whole\n", partial);
    EXPECT_EQ(MessageOf(target, kRecord), "");
    EXPECT_EQ(Read(Folder / "E1b.txt"), kRecord);
    EXPECT_TRUE(CopiesIn(Folder).empty());

    // Killed in the middle of writing, twice: the copy made by the first
    // save keeps the record, and the second keeps that copy as it is rather
    // than copying the partial file; the save that ends removes it.
    for (int kill = 0; kill < 2; ++kill) {
        const pid_t child = fork();
        if (child == 0) {
            gKilledWritingInto = StatOf(target).st_ino;
            MessageOf(target, SaveLoopText(kill));
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        const std::string half = SaveLoopText(kill).substr(0, SaveLoopText(kill).size() / 2);
        EXPECT_EQ(Read(target).substr(0, half.size()), half);
        EXPECT_NE(Read(target), SaveLoopText(kill));
        const auto copies = CopiesIn(Folder);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Read(Folder / copies.front()), kRecord) << "kill " << kill;
    }
    EXPECT_EQ(MessageOf(target, "zweiter Text"), "");
    EXPECT_EQ(Read(Folder / "E1b.txt"), "zweiter Text");
    EXPECT_TRUE(CopiesIn(Folder).empty());
}

TEST_F(PosixFileTest, AppendOnlyFolderGetsNoTemporaryFile)
{
    // A folder that takes names but lets none go (chattr +a) would keep
    // every temporary file for good: its files are written in place, new
    // ones under their own names. An ext4 file system of the test's own,
    // since not every file system knows the flag.
    if (!IsRoot())
        GTEST_SKIP() << "only root may mount a file system and make a folder append-only";
    const fs::path image = fs::path(ZETTLON_TEST_SCRATCH) / ("append-only-" + std::to_string(getpid()) + ".ext4");
    const fs::path disk = Folder / "platte";
    fs::create_directory(disk);
    {
        std::ofstream(image).close();
        fs::resize_file(image, 8 << 20);
    }
    const std::string make = "mkfs.ext4 -q -F '" + image.string() + "' >/dev/null 2>&1";
    const std::string mountIt = "mount -o loop '" + image.string() + "' '" + disk.string() + "' >/dev/null 2>&1";
    const bool made = std::system(make.c_str()) == 0;
    const bool mounted = made && std::system(mountIt.c_str()) == 0;
    if (mounted)
        Mounts.push_back(disk);
    if (!mounted) {
        fs::remove(image);
        GTEST_SKIP() << (made ? "no loop device may be mounted here" : "mkfs.ext4 is missing");
    }
    Images.push_back(image);
    const fs::path folder = disk / "reihe";
    fs::create_directory(folder);
    const fs::path target = folder / "E1.txt";
    Put(target, kOld);
    ASSERT_TRUE(SetFlag(folder, FS_APPEND_FL, true)) << std::strerror(errno);
    const ino_t inode = StatOf(target).st_ino;

    EXPECT_EQ(MessageOf(target, kRecord), "");
    EXPECT_EQ(Read(target), kRecord);
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_EQ(MessageOf(target, "kurz"), "") << "a shorter text";
    EXPECT_EQ(Read(target), "kurz");
    EXPECT_EQ(MessageOf(folder / "E2.txt", kRecord), "") << "a new file";
    EXPECT_EQ(Read(folder / "E2.txt"), kRecord);
    EXPECT_EQ(MessageOf(folder / "E2.txt", "zweiter Text"), "");
    EXPECT_EQ(Read(folder / "E2.txt"), "zweiter Text");
    EXPECT_EQ(Entries(folder), (std::set<std::string>{"E1.txt", "E2.txt"}));
    // The flag held: nothing could be removed there.
    EXPECT_NE(unlink(target.c_str()), 0);
}

TEST_F(PosixFileTest, NameThatIsNotUtf8IsShownWithReplacementCharacters)
{
    // A folder name in Latin-1, as an old system wrote it: "Müll", with a
    // sequence cut short and a valid "ä" after it.
    const std::string latin = "M\xFCll", cut = "x\xE2\x82y\xC3\xA4";
    const fs::path target = Folder / latin / cut / "E1.txt";
    const std::string message = MessageOf(target, kRecord);
    EXPECT_EQ(message, "Datei \"" + Str(Folder) +
                           "/M\xEF\xBF\xBDll/x\xEF\xBF\xBD\xEF\xBF\xBDy\xC3\xA4/E1.txt\" kann nicht erstellt werden. "
                           "Datei oder Verzeichnis nicht gefunden");
    // Such a folder itself is written into as any other.
    fs::create_directories(Folder / latin);
    EXPECT_EQ(MessageOf(Folder / latin / "E1.txt", kRecord), "");
    EXPECT_EQ(Read(Folder / latin / "E1.txt"), kRecord);
}

TEST_F(PosixFileTest, TwoSavesInPlaceNeverMix)
{
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    ASSERT_EQ(link(target.c_str(), (Folder / "E1b.txt").c_str()), 0);
    const std::string longText(16 * 1024, 'a');
    const std::string shortText(100, 'b');
    for (int round = 0; round < 100; ++round) {
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t children[2];
        for (int k = 0; k < 2; ++k) {
            children[k] = fork();
            if (children[k] == 0) {
                close(start[1]);
                char go;
                if (read(start[0], &go, 1) != 0)
                    _exit(3);
                _exit(MessageOf(target, k == 0 ? longText : shortText).empty() ? 0 : 2);
            }
        }
        close(start[0]);
        close(start[1]); // both start at once
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const std::string content = Read(target);
        ASSERT_TRUE(content == longText || content == shortText)
            << "round " << round << ": " << content.size() << " bytes, beginning " << content.substr(0, 1)
            << ", ending " << content.substr(content.size() - 1);
    }

    // A file another program holds locked is in use.
    const int held = open(target.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    Put(Folder / "E1b.txt", kOld); // written past the lock, which only binds who asks for it
    const std::string message = MessageOf(target, kRecord);
    close(held);
    EXPECT_EQ(message,
              "Datei \"" + Str(target) + "\" kann nicht erstellt werden. Die Ressource ist zur Zeit nicht verfügbar");
    EXPECT_EQ(Read(target), kOld);
}

TEST_F(PosixFileTest, PathsAsLongAsTheSystemTakes)
{
    // A target path of PATH_MAX - 1 bytes, the longest there is, with a short
    // name: the temporary file's name is longer than the target's, yet the
    // save works.
    const size_t longest = PATH_MAX - 1;
    const std::string name = "E1.txt";
    fs::path deep = Folder;
    for (size_t rest = longest - name.size() - 1 - Str(deep).size(); rest > 0;) {
        size_t part = std::min<size_t>(200, rest - 1);
        if (rest - part - 1 == 1)
            --part;
        deep /= std::string(part, 'd');
        ASSERT_TRUE(fs::create_directory(deep));
        rest -= part + 1;
    }
    const fs::path target = deep / name;
    ASSERT_EQ(Str(target).size(), longest);
    EXPECT_EQ(MessageOf(target, kRecord), "") << "new file";
    EXPECT_EQ(MessageOf(target, "zweiter Text"), "") << "replaced file";
    EXPECT_EQ(Read(target), "zweiter Text");
    EXPECT_EQ(Entries(deep).size(), 1u);

    // The longest name, 255 bytes.
    const fs::path longName = Folder / (std::string(251, 'N') + ".txt");
    EXPECT_EQ(MessageOf(longName, kRecord), "") << "new file";
    EXPECT_EQ(MessageOf(longName, "zweiter Text"), "") << "replaced file";
    EXPECT_EQ(Read(longName), "zweiter Text");

    // One byte more is too long, for the target as for any file.
    for (const fs::path& tooLong : {fs::path(Str(target) + "x"), Folder / (std::string(252, 'N') + ".txt")}) {
        EXPECT_EQ(MessageOf(tooLong, kRecord),
                  "Datei \"" + Str(tooLong) + "\" kann nicht erstellt werden. Der Dateiname ist zu lang");
    }
    EXPECT_EQ(Entries(deep).size(), 1u);
}

TEST_F(PosixFileTest, ReplacedFileKeepsItsExtendedAttributesAndAcl)
{
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    fs::permissions(target, fs::perms(0640));
    const std::string note = "Bogen 7";
    if (setxattr(target.c_str(), "user.zettlon.herkunft", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "the test folder's file system keeps no user.* attributes: " << std::strerror(errno);
    // The owner may read and write, user 12345 too, the group only read.
    const std::string acl = Acl(
        {{kUserObj, 6, kNoId}, {kNamedUser, 6, 12345}, {kGroupObj, 4, kNoId}, {kMask, 6, kNoId}, {kOther, 0, kNoId}});
    if (setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "the test folder's file system keeps no ACLs: " << std::strerror(errno);
    const struct stat before = StatOf(target);
    const auto names = AttributeNames(target);
    ASSERT_TRUE(names.count("system.posix_acl_access") && names.count("user.zettlon.herkunft"));

    WriteRecordFile(target, kRecord);

    const struct stat after = StatOf(target);
    EXPECT_EQ(Read(target), kRecord);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by the rename, as nothing else changes";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(AttributeNames(target), names);
    EXPECT_EQ(Attribute(target, "user.zettlon.herkunft"), note);
    EXPECT_EQ(Attribute(target, "system.posix_acl_access"), acl);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});

    // In a folder whose default ACL gives new files an ACL, the file that
    // had none has none after the save.
    const fs::path folder = Folder / "vorgabe";
    fs::create_directory(folder);
    const fs::path plain = folder / "E1.txt";
    Put(plain, kOld);
    fs::permissions(plain, fs::perms(0640));
    const std::string inherited = Acl(
        {{kUserObj, 7, kNoId}, {kNamedUser, 7, 12345}, {kGroupObj, 5, kNoId}, {kMask, 7, kNoId}, {kOther, 5, kNoId}});
    ASSERT_EQ(setxattr(folder.c_str(), "system.posix_acl_default", inherited.data(), inherited.size(), 0), 0)
        << std::strerror(errno);
    Put(folder / "neu.txt", "");
    ASSERT_TRUE(AttributeNames(folder / "neu.txt").count("system.posix_acl_access")) << "a new file gets the ACL";
    fs::remove(folder / "neu.txt");
    WriteRecordFile(plain, kRecord);
    EXPECT_EQ(Read(plain), kRecord);
    int error = 0;
    Attribute(plain, "system.posix_acl_access", &error);
    EXPECT_EQ(error, ENODATA);
    EXPECT_EQ(StatOf(plain).st_mode & 07777, 0640u);
}

TEST_F(PosixFileTest, AttributesThatCannotBeReadHaveTheFileWrittenInPlace)
{
    // A file its owner may write but not read: its attributes cannot be
    // copied, so it is written in place and keeps them.
    ASSERT_EQ(chown(Folder.c_str(), TestUser(), TestGroup()), 0);
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    const std::string note = "Bogen 7";
    if (setxattr(target.c_str(), "user.zettlon.herkunft", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "the test folder's file system keeps no user.* attributes: " << std::strerror(errno);
    ASSERT_EQ(chown(target.c_str(), TestUser(), TestGroup()), 0);
    fs::permissions(target, fs::perms(0200));
    const ino_t inode = StatOf(target).st_ino;
    EXPECT_EQ(MessageAs(TestUser(), TestGroup(), target, kRecord), "");
    fs::permissions(target, fs::perms(0600));
    EXPECT_EQ(Read(target), kRecord);
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_EQ(Attribute(target, "user.zettlon.herkunft"), note);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});
}

TEST_F(PosixFileTest, SaveKilledAtAnyMomentLeavesTheOldOrTheNewFile)
{
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    for (int round = 0; round < 60; ++round) {
        SaveKilledAfter(target, static_cast<useconds_t>(200 + (round * 397) % 5000));
        const std::string content = Read(target);
        ASSERT_TRUE(content == kOld || content == SaveLoopText(0) || content == SaveLoopText(1))
            << "round " << round << ": " << content.size() << " bytes";
    }
    // What the killed saves left is all of the temporary naming.
    for (const auto& name : Entries(Folder)) {
        if (name != "E1.txt") {
            EXPECT_EQ(name.substr(0, 9), ".zettlon-") << name;
        }
    }
}
