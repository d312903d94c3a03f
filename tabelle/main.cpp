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

int Finish(int status, const std::string& out, const std::string& err)
{
    using namespace zettlon;
    std::string reason;
    bool written = out.empty() || platform::WriteStream(platform::TStream::Output, out, reason);
    std::string messages = err;
    if (!written) {
        messages += "Die Standardausgabe kann nicht geschrieben werden: " + reason + ".";
        messages += tabelle::NewLine;
        status = tabelle::ExitFailed;
    }
    if (!messages.empty())
        platform::WriteStream(platform::TStream::Error, messages, reason);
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
    std::string out, err;
    const int status =
        zettlon::tabelle::Run(arguments, out, err, zettlon::platform::IsTerminal(zettlon::platform::TStream::Output));
    return Finish(status, out, err);
}
