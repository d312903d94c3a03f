// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// What only a POSIX system lets a test do to a save: symbolic links, another
// user, file systems of the test's own (read-only, full) and a file size limit.

#include "TempFolder.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zettlon;
using namespace testing_files;

namespace {

class PosixFileTest : public TempFolderTest {
protected:
    void TearDown() override
    {
        if (Mounted)
            umount2(Folder.c_str(), MNT_DETACH);
        TempFolderTest::TearDown();
    }

    // A tmpfs of the given size over the folder; false where mounting is not allowed.
    bool MountTmpfs(const std::string& size)
    {
        const std::string options = "size=" + size + ",mode=0755";
        if (mount("tmpfs", Folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return false;
        Mounted = true;
        return true;
    }

    bool Mounted = false;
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
    const uid_t user = geteuid() == 0 ? 65534 : geteuid();
    const gid_t group = geteuid() == 0 ? 65534 : getegid();
    ASSERT_EQ(chown(Folder.c_str(), user, group), 0);
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    ASSERT_EQ(chown(target.c_str(), user, group), 0);
    fs::permissions(target, fs::perms(0444));

    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (geteuid() == 0 && (setgid(group) != 0 || setuid(user) != 0))
            _exit(2);
        const std::string message = MessageOf(target, kRecord);
        if (write(channel[1], message.data(), message.size()) < 0)
            _exit(3);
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
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(message, "Datei \"" + Str(target) + "\" kann nicht erstellt werden. Keine Berechtigung");
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});
}

TEST_F(PosixFileTest, ReadOnlyFileSystem)
{
    if (!MountTmpfs("64k"))
        GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << std::strerror(errno);
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    ASSERT_EQ(mount("tmpfs", Folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    for (const fs::path& p : {target, Folder / "E2.txt"}) {
        const std::string message = MessageOf(p, kRecord);
        EXPECT_EQ(message,
                  "Datei \"" + Str(p) + "\" kann nicht erstellt werden. Das Dateisystem ist nur lesbar");
    }
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});
}

TEST_F(PosixFileTest, FullDiskKeepsTheOldFile)
{
    if (!MountTmpfs("64k"))
        GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << std::strerror(errno);
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    // Fill the disk, then free one page: the record's first write is short,
    // the next one finds no space.
    const std::string page(4096, 'x');
    int pages = 0;
    for (;; ++pages) {
        const fs::path filler = Folder / ("f" + std::to_string(pages));
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        const ssize_t n = write(fd, page.data(), page.size());
        close(fd);
        if (n != static_cast<ssize_t>(page.size())) {
            fs::remove(filler);
            break;
        }
    }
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
