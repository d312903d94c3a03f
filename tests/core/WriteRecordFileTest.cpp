#include "ResultRecord.h"
#include "ZettlonError.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zettlon;
namespace fs = std::filesystem;

namespace {

const std::string kRecord = "Die Auflistung der Daten beginnt.\r\nKlasse = 9b\r\nW\xFCnsche = mehr Sport\r\n"
                            "Zufrieden = Ja\r\n\r\nDie Auflistung der Daten ist beendet.\r\n";
const std::string kOld = "alter Inhalt\r\n";

std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

std::string MessageOf(const fs::path& target, const std::string& text)
{
    try {
        WriteRecordFile(target, text);
    } catch (const EZettlonError& e) {
        return e.what();
    }
    return "";
}

// A fresh folder of the test's own, optionally a small file system of its own.
class WriteRecordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "zettlon-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        Folder = tmpl;
    }

    void TearDown() override
    {
        if (Mounted)
            umount2(Folder.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(Folder, ec);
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

    void ExpectCreateError(const std::string& message, const fs::path& shown)
    {
        const std::string prefix = "Datei \"" + shown.string() + "\" kann nicht erstellt werden. ";
        ASSERT_EQ(message.substr(0, prefix.size()), prefix) << message;
        const std::string reason = message.substr(prefix.size());
        EXPECT_FALSE(reason.empty()) << message;
        EXPECT_EQ(reason.find_last_not_of(" .\r\n"), reason.size() - 1) << message;
    }

    fs::path Folder;
    bool Mounted = false;
};

} // namespace

TEST_F(WriteRecordFileTest, NewAndReplacedFilesHoldExactlyTheText)
{
    const fs::path target = Folder / "Ergebniss1.txt";
    const mode_t oldMask = umask(022);
    WriteRecordFile(target, kRecord);
    umask(oldMask);
    EXPECT_EQ(Read(target), kRecord);
    EXPECT_EQ(fs::file_size(target), 127u);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644)) << "a new file is readable for all";

    fs::permissions(target, fs::perms(0640));
    WriteRecordFile(target, "zweiter Text");
    EXPECT_EQ(Read(target), "zweiter Text");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640)) << "a replaced file keeps its mode";

    WriteRecordFile(target, "");
    EXPECT_EQ(fs::file_size(target), 0u);

    const std::string noFinalLineEnd = "Die Auflistung der Daten beginnt.\r\nx\ny";
    WriteRecordFile(Folder / "\xC5\x81\xC3\xB3\x64\xC5\xBA.txt", noFinalLineEnd);
    EXPECT_EQ(Read(Folder / "\xC5\x81\xC3\xB3\x64\xC5\xBA.txt"), noFinalLineEnd);
    EXPECT_EQ(Entries(Folder), (std::set<std::string>{"Ergebniss1.txt", "\xC5\x81\xC3\xB3\x64\xC5\xBA.txt"}));
}

TEST_F(WriteRecordFileTest, LinkedFileIsReplacedAndLinkStays)
{
    fs::create_directory(Folder / "daten");
    Put(Folder / "daten" / "E1.txt", kOld);
    fs::create_symlink("daten/E1.txt", Folder / "link.txt");
    WriteRecordFile(Folder / "link.txt", kRecord);
    EXPECT_TRUE(fs::is_symlink(Folder / "link.txt"));
    EXPECT_EQ(Read(Folder / "daten" / "E1.txt"), kRecord);
    EXPECT_EQ(Entries(Folder / "daten"), (std::set<std::string>{"E1.txt"}));
}

TEST_F(WriteRecordFileTest, RelativePathIsTakenFromTheCurrentFolder)
{
    const fs::path before = fs::current_path();
    fs::current_path(Folder);
    WriteRecordFile("E1.txt", kRecord);
    const std::string message = MessageOf("fehlt/../fehlt/E2.txt", kRecord);
    fs::current_path(before);
    EXPECT_EQ(Read(Folder / "E1.txt"), kRecord);
    // The message names the full path, in the user's language (German here).
    EXPECT_EQ(message, "Datei \"" + (fs::canonical(Folder) / "fehlt" / "E2.txt").string() +
                           "\" kann nicht erstellt werden. Datei oder Verzeichnis nicht gefunden");
}

TEST_F(WriteRecordFileTest, TargetThatCannotBeMadeIsLeftAsItWas)
{
    fs::create_directory(Folder / "Ordner.txt");
    Put(Folder / "Ordner.txt" / "drin", kOld);
    Put(Folder / "datei", kOld);
    ASSERT_EQ(mkfifo((Folder / "fifo.txt").c_str(), 0644), 0);
    struct Case {
        const char* name;
        fs::path target;
    };
    const Case cases[] = {
        {"missing folder", Folder / "fehlt" / "E1.txt"},
        {"folder as target", Folder / "Ordner.txt"},
        {"file as folder", Folder / "datei" / "E1.txt"},
        {"pipe as target", Folder / "fifo.txt"},
    };
    for (const auto& c : cases) {
        ExpectCreateError(MessageOf(c.target, kRecord), c.target);
        EXPECT_EQ(Entries(Folder), (std::set<std::string>{"Ordner.txt", "datei", "fifo.txt"})) << c.name;
    }
    EXPECT_EQ(Read(Folder / "datei"), kOld);
    EXPECT_EQ(Read(Folder / "Ordner.txt" / "drin"), kOld);
    EXPECT_TRUE(fs::is_fifo(Folder / "fifo.txt"));
}

TEST_F(WriteRecordFileTest, WriteProtectedFileStaysProtected)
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
    EXPECT_EQ(message, "Datei \"" + target.string() + "\" kann nicht erstellt werden. Keine Berechtigung");
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});
}

TEST_F(WriteRecordFileTest, ReadOnlyFileSystem)
{
    if (!MountTmpfs("64k"))
        GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << std::strerror(errno);
    const fs::path target = Folder / "E1.txt";
    Put(target, kOld);
    ASSERT_EQ(mount("tmpfs", Folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    for (const fs::path& p : {target, Folder / "E2.txt"}) {
        const std::string message = MessageOf(p, kRecord);
        EXPECT_EQ(message,
                  "Datei \"" + p.string() + "\" kann nicht erstellt werden. Das Dateisystem ist nur lesbar");
    }
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(Folder), std::set<std::string>{"E1.txt"});
}

TEST_F(WriteRecordFileTest, FullDiskKeepsTheOldFile)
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

TEST_F(WriteRecordFileTest, FileSizeLimitKeepsTheOldFile)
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
