// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints an installer's summary information as Windows Installer reads it,
// one "name=value" line each, in UTF-8:
//   msi_summary.exe PACKAGE.msi

#include <windows.h>

#include <msi.h>
#include <msiquery.h>

#include <cstdio>
#include <string>

namespace {

// The conversion runs twice: the first call, without a buffer, only measures, and the second fills
// a string of that size. The length is passed explicitly, so no closing zero is counted or
// written. An empty text measures 0 and gives an empty string.
std::string Utf8(const std::wstring& text)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: msi_summary PACKAGE.msi\n", stderr);
        return 2;
    }
    MSIHANDLE summary = 0;
    // With no database handle the package is opened by its path, and an update count of 0 opens
    // the summary for reading only.
    const UINT opened = MsiGetSummaryInformationW(0, argv[1], 0, &summary);
    if (opened != ERROR_SUCCESS) {
        std::fprintf(stderr, "msi_summary: cannot read the summary information: error %u\n", opened);
        return 1;
    }
    const struct {
        UINT Id;
        const char* Name;
    } properties[] = {{PID_CODEPAGE, "Codepage"},   {PIDSI_TITLE, "Title"},        {PIDSI_SUBJECT, "Subject"},
                      {PIDSI_AUTHOR, "Author"},     {PIDSI_KEYWORDS, "Keywords"},  {PIDSI_COMMENTS, "Comments"},
                      {PIDSI_TEMPLATE, "Template"}, {PIDSI_PAGECOUNT, "PageCount"}};
    int status = 0;
    for (const auto& property : properties) {
        UINT type = 0;
        INT number = 0;
        FILETIME time{};
        wchar_t empty[1] = L"";
        DWORD size = 0;
        // Without room for text, this call returns a number at once, or the length of a text with
        // ERROR_MORE_DATA.
        UINT read = MsiSummaryInfoGetPropertyW(summary, property.Id, &type, &number, &time, empty, &size);
        std::wstring text;
        if (read == ERROR_MORE_DATA) {
            // The length leaves out the closing zero: 5 characters need a buffer of 6, and the
            // second resize cuts the string back to 5.
            text.resize(size + 1);
            size = static_cast<DWORD>(text.size());
            read = MsiSummaryInfoGetPropertyW(summary, property.Id, &type, &number, &time, text.data(), &size);
            text.resize(size);
        }
        if (read != ERROR_SUCCESS) {
            std::fprintf(stderr, "msi_summary: %s: error %u\n", property.Name, read);
            // A property that fails does not stop the rest, but the exit status stays 1.
            status = 1;
            continue;
        }
        const std::string value = type == VT_LPSTR ? Utf8(text) : std::to_string(number);
        std::printf("%s=%s\n", property.Name, value.c_str());
    }
    MsiCloseHandle(summary);
    return status;
}
