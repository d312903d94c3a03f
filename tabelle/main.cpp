// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// zettlon-tabelle: the records of a series as one table, a report on them,
// and the comparison of two series (see Tool.h).

#include "Console.h"
#include "Series.h"
#include "Tool.h"

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The messages after what went to standard output, and the failure to write
// it as one of them.
int Finish(int status, bool written, const std::string& reason, const std::string& err)
{
    using namespace zettlon;
    std::string messages = err;
    if (!written) {
        // The system's description without its own line end and full stop.
        std::string why = reason;
        while (!why.empty() && (why.back() == ' ' || why.back() == '\r' || why.back() == '\n' || why.back() == '.'))
            why.pop_back();
        messages += "Die Standardausgabe kann nicht geschrieben werden: " + why + ".";
        messages += tabelle::NewLine;
        status = tabelle::ExitFailed;
    }
    std::string ignored;
    if (!messages.empty())
        platform::WriteStream(platform::TStream::Error, messages, ignored);
    return status;
}

} // namespace

#ifdef _WIN32
// The command line as the system holds it, UTF-16, so that any file name arrives.
int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const int length = static_cast<int>(wcslen(argv[i]));
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], length, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], length, utf8.data(), size, nullptr, nullptr);
        arguments.push_back(std::move(utf8));
    }
#else
int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
    using namespace zettlon;
    std::string err, reason;
    bool written = true;
    const int status = tabelle::Run(
        arguments,
        [&](std::string_view piece) {
            written = platform::WriteStream(platform::TStream::Output, piece, reason);
            return written;
        },
        err, platform::IsTerminal(platform::TStream::Output));
    return Finish(status, written, reason, err);
}
