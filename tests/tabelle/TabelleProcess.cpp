// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts zettlon-tabelle as a process of its own: on Linux the program the
// build names, on Windows the one beside the test program.

#include "TabelleTest.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace tabelle_testing {

namespace {

// Runs the tested program as a child process and returns its exit status with everything it wrote.
// Both platform branches send its output to two temporary files, start it, wait for its end and
// only then let Collect read and remove the files. Windows needs the arguments quoted into one
// command line, while POSIX passes them as a list and applies the limits between fork and exec, so
// that they bind the child alone. A failed start or an overrun of time is reported as a test
// failure, and the caller still gets a TRun.
fs::path CaughtFile(const char* what)
{
    // The counter separates files made by this process, the random number those of test processes
    // running at the same time.
    static int count = 0;
    std::random_device random;
    return fs::temp_directory_path() /
           ("zettlon-tabelle-" + std::string(what) + std::to_string(random()) + "-" + std::to_string(++count));
}

// The caught output read, and its files removed.
void Collect(TRun& run, const fs::path& outFile, const fs::path& errFile)
{
    run.Out = Read(outFile);
    run.Err = Read(errFile);
    // With an error code, a file that cannot be removed is left behind instead of ending the test
    // with an exception.
    std::error_code ec;
    fs::remove(outFile, ec);
    fs::remove(errFile, ec);
}

} // namespace

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& utf8)
{
    // The first call only measures, the second converts. The length is passed explicitly, so no
    // terminating null is counted, and empty input gives an empty string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

// One argument as the C runtime of the started program splits it again.
void AppendQuoted(std::wstring& line, const std::wstring& argument)
{
    // Quotes are put around every argument, so an empty one or one with spaces arrives as a single
    // argument.
    line += L'"';
    // Backslashes are held back because their meaning depends on what follows: they are special
    // only before a quote.
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1: one backslash and a quote turn into three
        // backslashes and a quote, which are read back as the original pair.
        if (c == L'"')
            backslashes = backslashes * 2 + 1;
        line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // Trailing backslashes are doubled, or the last one would escape the closing quote.
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

HANDLE Inheritable(const fs::path& path)
{
    // TRUE makes the handle inheritable; without it the child could not write to the file.
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &security,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

TRun RunProgram(const std::vector<std::string>& arguments, const TChildLimits& limits)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const fs::path program = fs::path(self).parent_path() / L"zettlon-tabelle.exe";
    std::wstring line;
    AppendQuoted(line, program.native());
    for (const auto& a : arguments) {
        line += L' ';
        AppendQuoted(line, Wide(a));
    }
    const fs::path outFile = CaughtFile("out"), errFile = CaughtFile("err");
    const HANDLE out = Inheritable(outFile), err = Inheritable(errFile);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the three handles below are ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    TRun run;
    // CreateProcessW may change the command line in place, so it gets the string's own writable
    // buffer.
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &process)) {
        if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(limits.Seconds) * 1000) == WAIT_TIMEOUT) {
            ADD_FAILURE() << "the program still ran after " << limits.Seconds << " s";
            TerminateProcess(process.hProcess, 124);
            // Termination is not immediate, and the output files may be read only after the
            // process is gone.
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        run.Status = static_cast<int>(status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << Str(program) << ": error " << GetLastError();
    }
    CloseHandle(out);
    CloseHandle(err);
    Collect(run, outFile, errFile);
    return run;
}

#else

TRun RunProgram(const std::vector<std::string>& arguments, const TChildLimits& limits)
{
    const fs::path outFile = CaughtFile("out"), errFile = CaughtFile("err");
    // The strings own the bytes that argv points to, so this vector must not change once the
    // pointers are taken.
    std::vector<std::string> texts{ZETTLON_TABELLE_PROGRAM};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    // Close-on-exec drops the original descriptors in the program. The copies made by dup2 do not
    // carry the flag and stay open.
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int terminal = -1;
    if (limits.Terminal) {
        // The program's standard output a terminal of its own, raw, so that
        // its bytes arrive as written.
        terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0)
            ADD_FAILURE() << "no pseudo-terminal";
        // The file stays empty in this mode; the terminal's text replaces it in run.Out at the
        // end.
        close(out);
        out = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        tcgetattr(out, &raw);
        cfmakeraw(&raw);
        tcsetattr(out, TCSANOW, &raw);
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // A pending alarm survives exec, so SIGALRM ends a program that runs too long.
        alarm(static_cast<unsigned>(limits.Seconds));
        if (limits.MemoryLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(limits.MemoryLimit), static_cast<rlim_t>(limits.MemoryLimit)};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(123);
        }
        if (limits.FileSizeLimit >= 0) {
            // A write past the limit fails with EFBIG instead of ending the program.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(limits.FileSizeLimit), static_cast<rlim_t>(limits.FileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(120);
        }
        // The group goes first: after setuid the process no longer has the right to change it.
        if (limits.Unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(121);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the buffers and exit handlers copied from the
        // test process, and the codes 120 to 123 tell which step failed.
        _exit(122);
    }
    // The parent's copy must be closed too, or the loop below would never see the terminal's other
    // side closed.
    close(out);
    close(err);
    TRun run;
    std::string shown;
    if (terminal >= 0) {
        // What the terminal shows, until the program has closed its side.
        char buffer[4096];
        for (;;) {
            // Reading comes before waitpid, because a program that fills the terminal's buffer
            // would block for good. On Linux the closed side shows as an error, not as end of
            // file, so both end the loop.
            const ssize_t got = read(terminal, buffer, sizeof buffer);
            if (got <= 0)
                break;
            shown.append(buffer, static_cast<size_t>(got));
        }
        close(terminal);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        ADD_FAILURE() << "cannot start " << ZETTLON_TABELLE_PROGRAM;
    else if (WIFEXITED(status))
        run.Status = WEXITSTATUS(status);
    else
        ADD_FAILURE() << "the program ended by signal " << WTERMSIG(status)
                      << (WTERMSIG(status) == SIGALRM ? " (still running after its time)" : "");
    Collect(run, outFile, errFile);
    if (terminal >= 0)
        run.Out = shown;
    return run;
}

#endif

} // namespace tabelle_testing
