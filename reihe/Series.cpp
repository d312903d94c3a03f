// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Series.h"

#include "Cp1252.h"
#include "FileRead.h"
#include "FileReplace.h"
#include "Record.h"
#include "ResultSeries.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>

namespace zettlon::tabelle {

namespace {

using Native = fs::path::string_type;

const Native kTxt = fs::path(".txt").native();

// What a file name says about its place in a series.
enum class TNameKind { Other, Record, Outside };

// The name is prefix, a number in the decimal form the window program
// writes (no leading zeros, no "-0"), and ".txt": a record's name when the
// number lies within 32 bits, a name outside the series' numbers otherwise.
TNameKind NumberOfName(const Native& name, const Native& prefix, std::int32_t& number)
{
    if (name.size() < prefix.size() + 1 + kTxt.size())
        return TNameKind::Other;
    if (!platform::SameEntryName(name.substr(0, prefix.size()), prefix) ||
        !platform::SameEntryName(name.substr(name.size() - kTxt.size()), kTxt))
        return TNameKind::Other;
    const auto middle = name.substr(prefix.size(), name.size() - prefix.size() - kTxt.size());
    std::string digits;
    for (const auto c : middle) {
        if (!((c >= '0' && c <= '9') || c == '-'))
            return TNameKind::Other;
        digits += static_cast<char>(c);
    }
    const bool negative = digits[0] == '-';
    const size_t first = negative ? 1 : 0;
    if (digits.size() == first || digits.find('-', first) != std::string::npos)
        return TNameKind::Other;
    if (digits[first] == '0' && (digits.size() > first + 1 || negative))
        return TNameKind::Other;
    if (digits.size() > 11)
        return TNameKind::Outside;
    const std::int64_t value = std::stoll(digits);
    if (value < INT32_MIN || value > INT32_MAX)
        return TNameKind::Outside;
    number = static_cast<std::int32_t>(value);
    return TNameKind::Record;
}

struct TFound {
    std::int32_t Number;
    Native Name;
};

// The record files of the series with that base path, by ascending number,
// and the names that look like the series' but are numbered outside it.
bool FindFiles(const fs::path& base, fs::path& folder, std::vector<TFound>& found, std::vector<Native>& outside,
               std::string& error)
{
    found.clear();
    outside.clear();
    folder = base.parent_path();
    // A base path that ends in a separator names the folder itself, with
    // nothing in front of the numbers.
    const Native prefix = base.has_filename() ? base.filename().native() : Native();
    std::vector<Native> names;
    const auto listed = platform::ListFolder(folder.empty() ? fs::path(".") : folder, names);
    if (!listed.Ok) {
        error = "Der Ordner \"" + Shown(platform::FullPath(folder.empty() ? fs::path(".") : folder)) +
                "\" kann nicht gelesen werden: " + CleanReason(listed.Reason) + ".";
        return false;
    }
    for (auto& name : names) {
        std::int32_t n = 0;
        switch (NumberOfName(name, prefix, n)) {
        case TNameKind::Record:
            found.push_back({n, std::move(name)});
            break;
        case TNameKind::Outside:
            outside.push_back(std::move(name));
            break;
        case TNameKind::Other:
            break;
        }
    }
    std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) { return a.Number < b.Number; });
    std::sort(outside.begin(), outside.end());
    return true;
}

// Windows-1252 to UTF-8 into out (replacing what it held), the bytes below
// 80 hex copied as they stand.
void ToUtf8(std::string_view text, std::string& out)
{
    struct TSequence {
        char Bytes[3];
        unsigned char Length;
    };
    static const auto table = [] {
        std::array<TSequence, 128> t{};
        for (unsigned b = 0x80; b < 0x100; ++b) {
            const std::string u = Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
            auto& entry = t[b - 0x80];
            entry.Length = static_cast<unsigned char>(u.size());
            std::copy(u.begin(), u.end(), entry.Bytes);
        }
        return t;
    }();
    out.resize(text.size() * 3);
    char* to = out.data();
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from < end) {
        // Runs of ASCII at a time, eight bytes at a look: the usual case.
        const char* run = from;
        for (std::uint64_t word; end - run >= 8; run += 8) {
            std::memcpy(&word, run, 8);
            if (word & 0x8080808080808080u)
                break;
        }
        while (run < end && static_cast<unsigned char>(*run) < 0x80)
            ++run;
        std::memcpy(to, from, static_cast<size_t>(run - from));
        to += run - from;
        from = run;
        while (from < end && static_cast<unsigned char>(*from) >= 0x80) {
            const auto& entry = table[static_cast<unsigned char>(*from) - 0x80];
            std::memcpy(to, entry.Bytes, entry.Length);
            to += entry.Length;
            ++from;
        }
    }
    out.resize(static_cast<size_t>(to - out.data()));
}

std::string GapNote(const std::string& series, std::int64_t from, std::int64_t to)
{
    if (from == to)
        return "Hinweis: In der Reihe \"" + series + "\" fehlt der Fragebogen " + std::to_string(from) + ".";
    return "Hinweis: In der Reihe \"" + series + "\" fehlen die Fragebögen " + std::to_string(from) +
           (to == from + 1 ? " und " : " bis ") + std::to_string(to) + ".";
}

} // namespace

std::optional<std::int32_t> RecordNumber(const Native& name, const Native& prefix)
{
    std::int32_t n = 0;
    if (NumberOfName(name, prefix, n) == TNameKind::Record)
        return n;
    return std::nullopt;
}

int TQuestions::Intern(std::string_view utf8)
{
    if (const auto it = FIds.find(utf8); it != FIds.end())
        return it->second;
    const int id = Count();
    FIds.emplace(std::string(utf8), id);
    FTexts.emplace_back(utf8);
    FNext.emplace_back();
    return id;
}

int TQuestions::Find(std::string_view utf8) const
{
    const auto it = FIds.find(utf8);
    return it == FIds.end() ? -1 : it->second;
}

void TQuestions::NoteOrder(int before, int after)
{
    auto& next = FNext[static_cast<size_t>(before)];
    if (std::find(next.begin(), next.end(), after) == next.end())
        next.push_back(after);
}

std::vector<int> TQuestions::ColumnOrder() const
{
    // Questions that records order both ways wait for each other: each such
    // group (a strongly connected part of the order, found as Tarjan does)
    // is placed as one, its questions in the order first met. Groups with
    // nothing before them go in the order their first question was met.
    const int n = Count();
    std::vector<int> group(static_cast<size_t>(n), -1), index(static_cast<size_t>(n), -1), low(static_cast<size_t>(n));
    std::vector<bool> onStack(static_cast<size_t>(n), false);
    std::vector<int> stack, groupFirst;
    std::vector<std::pair<int, size_t>> walk; // question and how many of its next ones are done
    int counter = 0;
    for (int root = 0; root < n; ++root) {
        if (index[static_cast<size_t>(root)] >= 0)
            continue;
        walk.emplace_back(root, 0);
        while (!walk.empty()) {
            auto& [q, done] = walk.back();
            const auto uq = static_cast<size_t>(q);
            if (done == 0 && index[uq] < 0) {
                index[uq] = low[uq] = counter++;
                stack.push_back(q);
                onStack[uq] = true;
            }
            if (done < FNext[uq].size()) {
                const int next = FNext[uq][done++];
                const auto un = static_cast<size_t>(next);
                if (index[un] < 0)
                    walk.emplace_back(next, 0);
                else if (onStack[un])
                    low[uq] = std::min(low[uq], index[un]);
                continue;
            }
            if (low[uq] == index[uq]) {
                const int g = static_cast<int>(groupFirst.size());
                int first = q;
                for (int member = -1; member != q;) {
                    member = stack.back();
                    stack.pop_back();
                    onStack[static_cast<size_t>(member)] = false;
                    group[static_cast<size_t>(member)] = g;
                    first = std::min(first, member);
                }
                groupFirst.push_back(first);
            }
            const int finished = q;
            walk.pop_back();
            if (!walk.empty()) {
                const auto up = static_cast<size_t>(walk.back().first);
                low[up] = std::min(low[up], low[static_cast<size_t>(finished)]);
            }
        }
    }

    const size_t groups = groupFirst.size();
    std::vector<std::vector<int>> members(groups);
    for (int q = 0; q < n; ++q)
        members[static_cast<size_t>(group[static_cast<size_t>(q)])].push_back(q);
    std::vector<int> waiting(groups, 0);
    std::vector<std::vector<int>> after(groups);
    for (int q = 0; q < n; ++q) {
        const int g = group[static_cast<size_t>(q)];
        for (const int next : FNext[static_cast<size_t>(q)]) {
            const int h = group[static_cast<size_t>(next)];
            if (h != g) {
                after[static_cast<size_t>(g)].push_back(h);
                ++waiting[static_cast<size_t>(h)];
            }
        }
    }
    // Ready groups by their first question.
    std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> ready;
    for (size_t g = 0; g < groups; ++g)
        if (waiting[g] == 0)
            ready.emplace(groupFirst[g], static_cast<int>(g));
    std::vector<int> order;
    order.reserve(static_cast<size_t>(n));
    while (!ready.empty()) {
        const auto g = static_cast<size_t>(ready.top().second);
        ready.pop();
        order.insert(order.end(), members[g].begin(), members[g].end());
        for (const int h : after[g])
            if (--waiting[static_cast<size_t>(h)] == 0)
                ready.emplace(groupFirst[static_cast<size_t>(h)], h);
    }
    return order;
}

std::string CleanReason(std::string reason)
{
    while (!reason.empty() &&
           (reason.back() == ' ' || reason.back() == '\r' || reason.back() == '\n' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

bool EndsWithTxt(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string end = name.substr(name.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return end == ".txt";
}

fs::path FromUtf8(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string Shown(const fs::path& path)
{
    return platform::PathToUtf8(path);
}

namespace {

// Reads the records of a series one by one, its questions into a shared
// set. Knows, for each question, in which record it was last seen, so that a
// question met twice in one record is found at once, however long the record.
class TReader {
public:
    TReader(TQuestions& questions) : FQuestions(questions) {}

    // Takes the answer lines of a record text split by SplitRecordUtf8
    // (whole when it found no fault) into record, or names its fault: the
    // first question met twice, else the fault the split found.
    bool Take(const std::vector<TAnswerLine>& lines, bool whole, TRecord& record, TRecordFault& fault)
    {
        ++FSerial;
        FIds.resize(lines.size());
        FNew.clear();
        int previous = -1;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string_view question = lines[i].Question;
            const int id = Known(previous, question);
            const int line = static_cast<int>(i) + 2;
            if (id >= 0) {
                auto& seen = Seen(id);
                if (seen.first == FSerial) {
                    fault = RepeatedQuestion(question, line, seen.second);
                    return false;
                }
                seen = {FSerial, line};
            } else {
                const auto [it, added] = FNew.emplace(question, line);
                if (!added) {
                    fault = RepeatedQuestion(question, line, it->second);
                    return false;
                }
            }
            FIds[i] = id;
            previous = id;
        }
        if (!whole)
            return false;

        record.Text.clear();
        record.Marks.clear();
        size_t size = 0;
        for (const auto& line : lines)
            size += line.Answer.size();
        record.Text.reserve(size);
        record.Marks.reserve(lines.size());
        previous = -1;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int id = FIds[i] >= 0 ? FIds[i] : FQuestions.Intern(lines[i].Question);
            if (previous >= 0)
                FQuestions.NoteOrder(previous, id);
            else if (std::find(FFirst.begin(), FFirst.end(), id) == FFirst.end())
                FFirst.push_back(id);
            previous = id;
            record.Text += lines[i].Answer;
            record.Marks.push_back({static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(record.Text.size())});
        }
        return true;
    }

private:
    // The question's number if it is known: records mostly list their
    // questions in the order of the record before, so the questions known to
    // follow the previous one are tried before the question is looked up.
    int Known(int previous, std::string_view question) const
    {
        const auto& next = previous >= 0 ? FQuestions.Next(previous) : FFirst;
        const size_t tried = std::min<size_t>(next.size(), 4);
        for (size_t k = 0; k < tried; ++k) {
            if (FQuestions.Text(next[k]) == question)
                return next[k];
        }
        return FQuestions.Find(question);
    }

    std::pair<std::uint64_t, int>& Seen(int id)
    {
        if (static_cast<size_t>(id) >= FSeen.size())
            FSeen.resize(static_cast<size_t>(FQuestions.Count()) + 64, {0, 0});
        return FSeen[static_cast<size_t>(id)];
    }

    TQuestions& FQuestions;
    std::vector<int> FIds;
    std::vector<int> FFirst;
    // For each question the record it was last seen in and its line there.
    std::vector<std::pair<std::uint64_t, int>> FSeen;
    std::uint64_t FSerial = 0;
    // Questions not known before this record, with their lines.
    std::unordered_map<std::string_view, int> FNew;
};

// One file of a series as read and split, ahead of its turn.
struct TFileSlot {
    platform::TRegularRead Read;
    std::string Text; // UTF-8
    std::vector<TAnswerLine> Lines;
    TRecordFault Fault;
    bool Whole = false;
};

// Reads the files of a series, in their order, on a few threads ahead of
// the one that takes them: opening, reading and splitting a record cost the
// most and need nothing of the others. At most kAhead files wait read, so
// that the memory stays that of a few records.
class TFileReading {
public:
    TFileReading(const fs::path& folder, const std::vector<TFound>& files) : FFolder(folder), FFiles(files)
    {
        // Threads only where there is enough to share out.
        const unsigned threads = files.size() < 256 ? 0 : std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1;
        for (auto& s : FSlots)
            s = std::make_unique<TFileSlot>();
        for (unsigned t = 0; t < threads; ++t)
            FThreads.emplace_back([this] { Work(); });
    }

    ~TFileReading()
    {
        {
            std::lock_guard lock(FMutex);
            FStop = true;
        }
        FFree.notify_all();
        for (auto& t : FThreads)
            t.join();
    }

    // The next file, read; valid until the next call.
    TFileSlot& Next()
    {
        std::unique_lock lock(FMutex);
        if (FTaken > 0) {
            // The slot before is free again.
            FDone[(FTaken - 1) % kAhead] = false;
            ++FFreed;
            FFree.notify_all();
        }
        const size_t i = FTaken++;
        const size_t at = i % kAhead;
        if (FThreads.empty() || FNext <= i) {
            // Nobody has begun it: read it here.
            if (FNext <= i)
                FNext = i + 1;
            lock.unlock();
            Fill(i, FBytes);
            return *FSlots[at];
        }
        FReady.wait(lock, [&] { return FDone[at] || FFailed; });
        if (FFailed && !FDone[at])
            throw std::bad_alloc();
        return *FSlots[at];
    }

private:
    static constexpr size_t kAhead = 256;

    // Reads file i into its slot; bytes is the reading thread's own buffer.
    void Fill(size_t i, std::string& bytes)
    {
        TFileSlot& slot = *FSlots[i % kAhead];
        slot.Read = platform::ReadRegularFile(FFolder / FFiles[i].Name, MaxRecordBytes, bytes);
        slot.Whole = false;
        slot.Lines.clear();
        if (slot.Read.Ok && !slot.Read.NotRegular && !slot.Read.TooLarge) {
            ToUtf8(bytes, slot.Text);
            slot.Whole = SplitRecordUtf8(slot.Text, slot.Lines, slot.Fault);
        }
    }

    void Work()
    {
        // A buffer of the thread's own, not a thread_local: nothing of ours
        // is left to run when a thread ends, which on Windows could meet the
        // program's own end.
        std::string bytes;
        for (;;) {
            size_t i;
            {
                std::unique_lock lock(FMutex);
                FFree.wait(lock, [&] { return FStop || (FNext < FFiles.size() && FNext < FFreed + kAhead); });
                if (FStop)
                    return;
                i = FNext++;
            }
            try {
                Fill(i, bytes);
            } catch (const std::bad_alloc&) {
                std::lock_guard lock(FMutex);
                FFailed = true;
                FReady.notify_all();
                return;
            }
            {
                std::lock_guard lock(FMutex);
                FDone[i % kAhead] = true;
            }
            FReady.notify_all();
        }
    }

    const fs::path& FFolder;
    const std::vector<TFound>& FFiles;
    std::array<std::unique_ptr<TFileSlot>, kAhead> FSlots;
    std::array<bool, kAhead> FDone{};
    std::mutex FMutex;
    std::condition_variable FReady, FFree;
    // Files begun, files taken, files whose slots are free again.
    size_t FNext = 0, FTaken = 0, FFreed = 0;
    bool FStop = false, FFailed = false;
    std::vector<std::thread> FThreads;
    // The bytes as read by the thread that takes the files.
    std::string FBytes;
};

} // namespace

bool LoadSeries(const std::string& name, std::string_view consequence, TQuestions& questions, TSeries& series,
                std::string& messages, std::string& error, const TProgress& progress)
{
    series = TSeries{};
    series.Name = ValidUtf8(name); // shown in messages and the report
    std::vector<TFound> found;
    std::vector<Native> outside;
    // The name chosen when the series was started ends in ".txt"; a base path
    // that itself ends so is taken as it stands when the shorter one finds nothing.
    series.Base = FromUtf8(EndsWithTxt(name) ? name.substr(0, name.size() - 4) : name);
    if (!FindFiles(series.Base, series.Folder, found, outside, error))
        return false;
    if (found.empty() && EndsWithTxt(name)) {
        std::vector<TFound> whole;
        std::vector<Native> wholeOutside;
        fs::path folder;
        if (FindFiles(FromUtf8(name), folder, whole, wholeOutside, error) && !whole.empty()) {
            series.Base = FromUtf8(name);
            found = std::move(whole);
            outside = std::move(wholeOutside);
        }
    }
    if (found.empty()) {
        error = "Die Reihe \"" + series.Name + "\" hat keine Fragebogendatei: Es gibt keine Datei \"" +
                Shown(series.Base) + "<Nummer>.txt\".";
        return false;
    }

    const auto problem = [&](TProblem p) {
        messages += p.Message;
        messages += NewLine;
        series.Problems.push_back(std::move(p));
    };
    for (const auto& file : outside) {
        TProblem p;
        p.Kind = TProblem::Outside;
        p.File = series.Folder / file;
        p.Message = "Hinweis: Die Datei \"" + Shown(p.File) +
                    "\" gehört nicht zur Reihe: Ihre Nummer liegt außerhalb von -2147483648 bis 2147483647.";
        problem(std::move(p));
    }
    const auto gap = [&](std::int64_t from, std::int64_t to) {
        TProblem p;
        p.Kind = TProblem::Gap;
        p.From = from;
        p.To = to;
        p.Message = GapNote(series.Name, from, to);
        problem(std::move(p));
    };

    TReader reader(questions);
    TFileReading reading(series.Folder, found);
    series.Records.reserve(found.size());
    series.Numbers.reserve(found.size());
    series.Identities.reserve(found.size());
    // The window program starts every series at 1: numbers missing in front
    // of the first are a gap like any other.
    if (found.front().Number > 1)
        gap(1, static_cast<std::int64_t>(found.front().Number) - 1);
    for (size_t i = 0; i < found.size(); ++i) {
        if (progress && i % 64 == 0 && !progress(i, found.size())) {
            series.Cancelled = true;
            error = "Das Lesen der Reihe \"" + series.Name + "\" wurde abgebrochen.";
            return false;
        }
        const auto& file = found[i];
        const fs::path path = series.Folder / file.Name;
        TFileSlot& slot = reading.Next();
        const auto& read = slot.Read;
        if (!read.Ok) {
            error = "Die Datei \"" + Shown(path) + "\" kann nicht gelesen werden: " + CleanReason(read.Reason) + ".";
            return false;
        }
        series.Numbers.push_back(file.Number);
        series.Identities.push_back(read.Identity);
        if (i > 0 && static_cast<std::int64_t>(file.Number) > static_cast<std::int64_t>(found[i - 1].Number) + 1)
            gap(static_cast<std::int64_t>(found[i - 1].Number) + 1, static_cast<std::int64_t>(file.Number) - 1);
        if (read.NotRegular || read.TooLarge) {
            TProblem p;
            p.Kind = TProblem::Unreadable;
            p.File = path;
            p.Number = file.Number;
            p.What = read.NotRegular ? "Sie ist keine gewöhnliche Datei"
                                     : "Sie ist größer als 16 MiB, so groß ist keine Fragebogendatei";
            p.Message = "Fehler: Die Datei \"" + Shown(path) + "\" kann nicht gelesen werden: " + p.What +
                        "; Fragebogen " + DecimalForm(file.Number) + " " + std::string(consequence) + ".";
            problem(std::move(p));
            series.Faulty.push_back(file.Number);
            continue;
        }
        TRecord record;
        record.Number = file.Number;
        TRecordFault& fault = slot.Fault;
        if (!reader.Take(slot.Lines, slot.Whole, record, fault)) {
            TProblem p;
            p.Kind = TProblem::Faulty;
            p.File = path;
            p.Number = file.Number;
            p.Line = fault.Line;
            p.What = fault.What;
            p.Message = "Fehler: " + Shown(path) + ", Zeile " + std::to_string(fault.Line) + ": " + fault.What +
                        "; Fragebogen " + DecimalForm(file.Number) + " " + std::string(consequence) + ".";
            problem(std::move(p));
            series.Faulty.push_back(file.Number);
            continue;
        }
        series.Records.push_back(std::move(record));
    }
    if (progress && !progress(found.size(), found.size())) {
        series.Cancelled = true;
        error = "Das Lesen der Reihe \"" + series.Name + "\" wurde abgebrochen.";
        return false;
    }
    return true;
}

bool IsRecordOf(const fs::path& target, const TSeries& series)
{
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const fs::path seriesFolder = series.Folder.empty() ? fs::path(".") : series.Folder;
    std::error_code ec;
    if (target.has_filename() && fs::equivalent(folder, seriesFolder, ec)) {
        const auto prefix = series.Base.has_filename() ? series.Base.filename().native() : fs::path::string_type();
        if (RecordNumber(target.filename().native(), prefix))
            return true;
    }
    // The same file by another name.
    const auto identity = platform::IdentityOf(target);
    return identity &&
           std::find(series.Identities.begin(), series.Identities.end(), *identity) != series.Identities.end();
}

namespace {

template <typename Content>
bool WriteOutputOf(const fs::path& target, const Content& content, const TSeries& series, std::string& error)
{
    const std::string shown = Shown(platform::FullPath(target));
    if (IsRecordOf(target, series)) {
        error = "Die Datei \"" + shown + "\" ist eine Fragebogendatei der Reihe und wird nicht überschrieben.";
        return false;
    }
    const auto outcome = platform::ReplaceFileDurably(target, content);
    if (outcome.Result == platform::TReplaceResult::Done)
        return true;
    error = "Die Datei \"" + shown + "\" kann nicht " +
            (outcome.Result == platform::TReplaceResult::CreateFailed ? "erstellt" : "geschrieben") +
            " werden: " + CleanReason(outcome.Reason) + ".";
    return false;
}

} // namespace

bool WriteOutput(const fs::path& target, std::string_view bytes, const TSeries& series, std::string& error)
{
    return WriteOutputOf(target, bytes, series, error);
}

bool WriteOutput(const fs::path& target, const platform::TContent& content, const TSeries& series, std::string& error)
{
    return WriteOutputOf(target, content, series, error);
}

} // namespace zettlon::tabelle
