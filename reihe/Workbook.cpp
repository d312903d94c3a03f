// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Workbook.h"

#include "FileRead.h"
#include "FileReplace.h"
#include "Record.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <type_traits>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif
#ifdef ZETTLON_XLSXWRITER_SONAME
#include <dlfcn.h>
#endif

namespace zettlon::tabelle {

namespace {

// The functions of libxlsxwriter that a workbook is written with.
struct TXlsx {
    decltype(&::workbook_new_opt) NewWorkbook = nullptr;
    decltype(&::workbook_add_worksheet) AddWorksheet = nullptr;
    decltype(&::workbook_add_format) AddFormat = nullptr;
    decltype(&::workbook_close) Close = nullptr;
    decltype(&::format_set_bold) SetBold = nullptr;
    decltype(&::format_set_num_format) SetNumberFormat = nullptr;
    decltype(&::worksheet_set_column) SetColumn = nullptr;
    decltype(&::worksheet_freeze_panes) FreezePanes = nullptr;
    decltype(&::worksheet_write_string) WriteString = nullptr;
    decltype(&::worksheet_write_number) WriteNumber = nullptr;
    decltype(&::lxw_strerror) ErrorText = nullptr;
};

#ifdef ZETTLON_XLSXWRITER_SONAME
// Where the system has the library, it is loaded with what it needs (its zip
// and crypto libraries) when the first workbook is written, not with every
// program that could write one: most starts write none. Nothing where it
// cannot be loaded; the reason in error.
const TXlsx* Xlsx(std::string& error)
{
    static std::string reason;
    static const std::optional<TXlsx> loaded = []() -> std::optional<TXlsx> {
        void* library = dlopen(ZETTLON_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            reason = why ? why : "";
            return std::nullopt;
        }
        TXlsx x;
        bool found = true;
        const auto find = [&](auto& function, const char* name) {
            // NOLINTNEXTLINE(bugprone-casting-through-void): what dlsym gives
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            if (!function) {
                found = false;
                reason = std::string(name) + " fehlt";
            }
        };
        find(x.NewWorkbook, "workbook_new_opt");
        find(x.AddWorksheet, "workbook_add_worksheet");
        find(x.AddFormat, "workbook_add_format");
        find(x.Close, "workbook_close");
        find(x.SetBold, "format_set_bold");
        find(x.SetNumberFormat, "format_set_num_format");
        find(x.SetColumn, "worksheet_set_column");
        find(x.FreezePanes, "worksheet_freeze_panes");
        find(x.WriteString, "worksheet_write_string");
        find(x.WriteNumber, "worksheet_write_number");
        find(x.ErrorText, "lxw_strerror");
        return found ? std::optional(x) : std::nullopt;
    }();
    if (!loaded)
        error =
            "Die Bibliothek für Arbeitsmappen (" ZETTLON_XLSXWRITER_SONAME ") lässt sich nicht laden: " + reason + ".";
    return loaded ? &*loaded : nullptr;
}
#else
// Linked into the program.
const TXlsx* Xlsx(std::string&)
{
    static const TXlsx linked{
        &::workbook_new_opt,       &::workbook_add_worksheet, &::workbook_add_format,  &::workbook_close,
        &::format_set_bold,        &::format_set_num_format,  &::worksheet_set_column, &::worksheet_freeze_panes,
        &::worksheet_write_string, &::worksheet_write_number, &::lxw_strerror};
    return &linked;
}
#endif

// The characters of a UTF-8 text.
size_t Characters(std::string_view utf8)
{
    return static_cast<size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first n characters of a UTF-8 text.
std::string FirstCharacters(const std::string& utf8, size_t n)
{
    size_t end = 0, count = 0;
    while (end < utf8.size()) {
        if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && count++ == n)
            break;
        ++end;
    }
    return utf8.substr(0, end);
}

constexpr size_t kMaxCell = 32767;
constexpr lxw_row_t kMaxRows = 1048576;
constexpr lxw_col_t kMaxColumns = 16384;
// Column widths in characters of the sheet's font.
constexpr double kNarrowest = 8, kWidest = 60;

class TWorkbookFile {
public:
    TWorkbookFile()
    {
        std::random_device random;
        const auto n = (static_cast<unsigned long long>(random()) << 32) ^ random();
        char name[40];
        std::snprintf(name, sizeof name, "zettlon-%016llx.xlsx", n);
        FPath = std::filesystem::temp_directory_path() / name;
    }
    ~TWorkbookFile()
    {
        std::error_code ec;
        std::filesystem::remove(FPath, ec);
    }
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

std::string Utf8Path(const std::filesystem::path& path)
{
    const auto u = path.u8string();
    return std::string(u.begin(), u.end());
}

// The folder for libxlsxwriter's own temporary files, which it opens by
// narrow names: on Windows in the system's ANSI code page, through the
// folder's short name where that code page lacks a character of it.
// The library's failures to write one of its files, after which errno
// tells why.
bool IsFileError(lxw_error e)
{
    return e == LXW_ERROR_CREATING_XLSX_FILE || e == LXW_ERROR_CREATING_TMPFILE || e == LXW_ERROR_READING_TMPFILE ||
           e == LXW_ERROR_ZIP_FILE_OPERATION || e == LXW_ERROR_ZIP_FILE_ADD || e == LXW_ERROR_ZIP_CLOSE;
}

// The C library's description of an errno value.
std::string SystemText(int error)
{
#ifdef _WIN32
    return std::strerror(error);
#else
    return platform::ErrorText(static_cast<unsigned long>(error));
#endif
}

#ifndef _WIN32
// The library closes a worksheet's temporary file when it writes the sheet
// into the workbook; a close that fails before that leaves the file open,
// and its room on the disk taken, for as long as the program runs. Known by
// its descriptor, device and inode before the close, it is closed after a
// failed one if it is still that file, unlinked as the library left it.
class TSheetFile {
public:
    explicit TSheetFile(FILE* file) : FFile(file)
    {
        struct stat s {};
        if (file && fstat(fileno(file), &s) == 0) {
            FDescriptor = fileno(file);
            FDevice = s.st_dev;
            FInode = s.st_ino;
        }
    }
    void CloseIfLeftOpen()
    {
        struct stat s {};
        if (FDescriptor >= 0 && fstat(FDescriptor, &s) == 0 && s.st_dev == FDevice && s.st_ino == FInode &&
            s.st_nlink == 0)
            std::fclose(FFile);
        FDescriptor = -1;
    }

private:
    FILE* FFile;
    int FDescriptor = -1;
    dev_t FDevice = 0;
    ino_t FInode = 0;
};
#endif

std::string LibraryTemporaryFolder()
{
    const auto folder = std::filesystem::temp_directory_path();
#ifdef _WIN32
    std::wstring name = folder.native();
    std::wstring shortName(32768, L'\0');
    const DWORD length = GetShortPathNameW(name.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
    if (length > 0 && length < shortName.size())
        name.assign(shortName.data(), length);
    const int size =
        WideCharToMultiByte(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, name.data(), static_cast<int>(name.size()), ansi.data(), size, nullptr, nullptr);
    return ansi;
#else
    return folder.native();
#endif
}

// A workbook's text holds control characters as "_x" with four hexadecimal
// digits and "_" (libxlsxwriter writes them so); a text that holds such a
// sequence itself gets its "_" written as "_x005F_", so that it reads back as
// it was typed.
std::string& KeepEscapes(std::string& text)
{
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    for (size_t at = text.find("_x"); at != std::string::npos; at = text.find("_x", at + 1)) {
        if (at + 7 <= text.size() && hex(text[at + 2]) && hex(text[at + 3]) && hex(text[at + 4]) && hex(text[at + 5]) &&
            text[at + 6] == '_') {
            text.replace(at, 1, "_x005F_");
            at += 6;
        }
    }
    return text;
}

} // namespace

std::string SheetName(const std::string& utf8BaseName)
{
    std::string name;
    for (const char c : utf8BaseName)
        name += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    name = FirstCharacters(name, 31);
    while (!name.empty() && name.front() == '\'')
        name.erase(0, 1);
    while (!name.empty() && name.back() == '\'')
        name.pop_back();
    return name.empty() ? "Reihe" : name;
}

bool XlsxWorkbook(const TQuestions& questions, const std::vector<int>& columns, const std::vector<TRecord>& records,
                  const std::string& sheet, std::string& bytes, std::string& error)
{
    if (records.size() + 1 > kMaxRows) {
        error = "Eine Arbeitsmappe hat Platz für " + std::to_string(kMaxRows - 1) + " Fragebögen, die Reihe hat " +
                std::to_string(records.size()) + "; als CSV-Datei hat sie Platz.";
        return false;
    }
    if (columns.size() + 1 > kMaxColumns) {
        error = "Eine Arbeitsmappe hat Platz für " + std::to_string(kMaxColumns - 1) + " Fragen, die Reihe hat " +
                std::to_string(columns.size()) + "; als CSV-Datei hat sie Platz.";
        return false;
    }
    std::vector<size_t> position(static_cast<size_t>(questions.Count()), 0);
    for (size_t i = 0; i < columns.size(); ++i)
        position[static_cast<size_t>(columns[i])] = i;
    // The widths first: the sheet is written row by row and then holds only
    // the row at hand.
    std::vector<size_t> widths(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        widths[i] = Characters(questions.Text(columns[i]));
    for (const auto& record : records) {
        for (size_t i = 0; i < record.Size(); ++i) {
            const size_t length = Characters(record.Answer(i));
            if (length > kMaxCell) {
                error = "Die Antwort von Fragebogen " + std::to_string(record.Number) + " auf \"" +
                        VisibleText(questions.Text(record.Question(i))) + "\" hat " + std::to_string(length) +
                        " Zeichen, eine Zelle einer Arbeitsmappe hält höchstens " + std::to_string(kMaxCell) +
                        "; als CSV-Datei hat sie Platz.";
                return false;
            }
            auto& width = widths[position[static_cast<size_t>(record.Question(i))]];
            width = std::max(width, length);
        }
    }

    const TXlsx* xlsx = Xlsx(error);
    if (!xlsx)
        return false;
    TWorkbookFile file;
    const std::string path = Utf8Path(file.Path());
    const std::string folder = LibraryTemporaryFolder();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(folder.c_str());
    lxw_workbook* workbook = xlsx->NewWorkbook(path.c_str(), &options);
    if (!workbook) {
        error = "Die Arbeitsmappe kann nicht angelegt werden.";
        return false;
    }
    lxw_worksheet* worksheet = xlsx->AddWorksheet(workbook, sheet.c_str());
    lxw_format* header = xlsx->AddFormat(workbook);
    xlsx->SetBold(header);
    lxw_format* text = xlsx->AddFormat(workbook);
    xlsx->SetNumberFormat(text, "@");
    lxw_error failed = worksheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // What the system said when a file of the workbook could not be
    // written (a full disk, a file size limit): that is the reason to tell.
    int systemError = 0;
    const auto check = [&failed, &systemError](lxw_error e) {
        if (failed == LXW_NO_ERROR && e != LXW_NO_ERROR) {
            failed = e;
            systemError = IsFileError(e) ? errno : 0;
        }
    };
    if (worksheet) {
        check(xlsx->SetColumn(worksheet, 0, 0, kNarrowest, nullptr));
        for (size_t i = 0; i < columns.size(); ++i) {
            const double width = std::clamp(static_cast<double>(widths[i]) + 2, kNarrowest, kWidest);
            const auto column = static_cast<lxw_col_t>(i + 1);
            check(xlsx->SetColumn(worksheet, column, column, width, text));
        }
        xlsx->FreezePanes(worksheet, 1, 0);
        check(xlsx->WriteString(worksheet, 0, 0, "Nummer", header));
        std::string answer;
        for (size_t i = 0; i < columns.size(); ++i) {
            answer = questions.Text(columns[i]);
            check(xlsx->WriteString(worksheet, 0, static_cast<lxw_col_t>(i + 1), KeepEscapes(answer).c_str(), header));
        }
        for (size_t r = 0; r < records.size() && failed == LXW_NO_ERROR; ++r) {
            const auto& record = records[r];
            const auto row = static_cast<lxw_row_t>(r + 1);
            check(xlsx->WriteNumber(worksheet, row, 0, record.Number, nullptr));
            // Cells of a row in the order of the columns.
            std::vector<std::pair<size_t, size_t>> cells;
            cells.reserve(record.Size());
            for (size_t i = 0; i < record.Size(); ++i)
                cells.emplace_back(position[static_cast<size_t>(record.Question(i))], i);
            std::sort(cells.begin(), cells.end());
            for (const auto& [column, i] : cells) {
                answer.assign(record.Answer(i));
                check(xlsx->WriteString(worksheet, row, static_cast<lxw_col_t>(column + 1), KeepEscapes(answer).c_str(),
                                        text));
            }
        }
    }
#ifndef _WIN32
    TSheetFile sheetFile(worksheet ? worksheet->optimize_tmpfile : nullptr);
#endif
    errno = 0;
    check(xlsx->Close(workbook));
    if (failed != LXW_NO_ERROR) {
#ifndef _WIN32
        sheetFile.CloseIfLeftOpen();
#endif
        error = "Die Arbeitsmappe kann nicht geschrieben werden: " +
                CleanReason(systemError != 0 ? SystemText(systemError) : xlsx->ErrorText(failed)) + ".";
        return false;
    }
    const auto read = platform::ReadWholeFile(file.Path(), bytes);
    if (!read.Ok) {
        error = "Die Arbeitsmappe kann nicht gelesen werden: " + read.Reason + ".";
        return false;
    }
    return true;
}

} // namespace zettlon::tabelle
