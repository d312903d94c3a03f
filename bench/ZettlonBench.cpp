// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the program as its user sees it, on a real X server with a window
// manager (its own Xvfb and openbox), against the limits of the machine:
//  - start: from exec to the settled window, the first frame of the window
//    on the screen (its frame and title bar included) that already is what it
//    shows at the end, against a bare Qt program that shows the same controls
//    in the same state and does nothing else; the whole-window paints after
//    the map, and the peak memory of both;
//  - the automatic command together with the repaint it causes, against a
//    bare form that shows the same change (the same bytes written durably by
//    hand, the same fields cleared and the same preview text, painted), and
//    for information against the write by hand plus the same text set into a
//    bare QPlainTextEdit of the preview's size and font, and painted;
//  - the save alone against the durable write by hand;
//  - 10,000 questionnaires in one run (--questionnaires=N for more): the
//    first and the last thousand, each questionnaire beside the bare form,
//    and the memory after each thousand.
// Program and limit always take turns in ABBA order; each comparison is the
// median of the per-pair ratios, with their spread. A target missed is named
// at the end, and the benchmark then exits with 1.

#include "Application.h"
#include "ResultRecord.h"
#include "Surveys.h"
#include "Text.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include "Fonts.h"
#include "StartWatch.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace zettlon::bench;

namespace {

// ---------------------------------------------------------------- in the window

xcb_connection_t* QtConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        Fail("the benchmark's own windows are not on X");
    return x11->connection();
}

// What the event loop does after a click: the repaint of what the click
// changed, handed to the X server and done there.
void Repaint()
{
    QApplication::processEvents();
    QApplication::processEvents();
    xcb_connection_t* c = QtConnection();
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void WaitShown(QWidget& w)
{
    w.show();
    const auto start = Clock::now();
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && Since(start) < 20)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The window settles into its frame.
    while (Since(start) < 1.0)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    Repaint();
}

QString AnswerText(int n, int i)
{
    return QStringLiteral("Antwort %1 auf Frage %2 mit Umlauten: äöüß").arg(n).arg(i);
}

zettlon::TTextQuestionList FullTextQuestions()
{
    zettlon::TTextQuestionList text;
    for (int i = 0; i < zettlon::TextSlotCount; ++i)
        text[i] = "Textfrage Nummer " + std::to_string(i + 1);
    return text;
}

zettlon::TYesNoQuestionList FullYesNoQuestions()
{
    zettlon::TYesNoQuestionList yesNo;
    for (int j = 0; j < zettlon::YesNoSlotCount; ++j)
        yesNo[j] = "Ja/Nein-Frage Nummer " + std::to_string(j + 1);
    return yesNo;
}

void DefineFullSurvey(zettlon::TEntrySheet& sheet)
{
    zettlon::ApplyFreeTextQuestions(sheet, FullTextQuestions());
    zettlon::ApplyFreeYesNoQuestions(sheet, FullYesNoQuestions());
}

// The record questionnaire n gets: the same answers as TFullSurvey::Answer.
std::string RecordOf(int n)
{
    zettlon::TEntrySheet sheet;
    DefineFullSurvey(sheet);
    for (int i = 1; i <= zettlon::TextSlotCount; ++i)
        sheet.SetTextAnswer(i, zettlon::ui::ToCp1252(AnswerText(n, i)));
    for (int j = 1; j <= zettlon::YesNoSlotCount; ++j)
        sheet.SetYesNoAnswer(j, n % 2 == 0 ? zettlon::yaYes : zettlon::yaNo);
    return zettlon::RecordText(zettlon::ComposeRecord(sheet));
}

// A main window with all 25 + 15 questions of a free survey, saving into folder.
struct TFullSurvey {
    explicit TFullSurvey(const fs::path& folder)
    {
        form.DefineFreeTextQuestions(FullTextQuestions());
        form.DefineFreeYesNoQuestions(FullYesNoQuestions());
        form.StartNewSeries(folder / "Ergebniss.txt");
        form.ShowScreen(wsNone);
        WaitShown(form);
    }

    // Types the answers of one questionnaire, as the user would, and lets the
    // window show them.
    void Answer(int n)
    {
        for (int i = 1; i <= zettlon::TextSlotCount; ++i)
            form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i))->setText(AnswerText(n, i));
        for (int k = 1; k <= 2 * zettlon::YesNoSlotCount; k += 2)
            form.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(k + n % 2))->setChecked(true);
        Repaint();
    }

    // The automatic command and its repaint; seconds.
    [[gnu::noinline]] double Automatic()
    {
        const auto start = Clock::now();
        form.Button5Click();
        Repaint();
        return Since(start);
    }

    TForm1 form;
};

// What a durable save cannot do without: a new file, write, fsync, rename, fsync of the folder.
void RawDurableWrite(const fs::path& folder, const fs::path& target, const std::string& bytes)
{
    const fs::path temporary = folder / ".raw.tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0)
        Fail("raw write failed");
    close(fd);
    if (rename(temporary.c_str(), target.c_str()) != 0)
        Fail("raw rename failed");
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(dir);
    close(dir);
}

// A narrower limit of the automatic command, for information: the same bytes
// written durably by hand, and the same text set into a bare QPlainTextEdit of the preview's size and
// font, and painted.
struct TBarePreview {
    explicit TBarePreview(const QPlainTextEdit* preview, fs::path folder) : Folder(std::move(folder))
    {
        Edit.setFont(preview->font());
        Edit.setVerticalScrollBarPolicy(preview->verticalScrollBarPolicy());
        Edit.setHorizontalScrollBarPolicy(preview->horizontalScrollBarPolicy());
        Edit.setLineWrapMode(preview->lineWrapMode());
        Edit.resize(preview->size());
        Edit.move(1100, 100); // beside the main window, not over it
        WaitShown(Edit);
    }

    [[gnu::noinline]] double Limit(int n, const std::string& bytes, const QString& text)
    {
        const auto start = Clock::now();
        RawDurableWrite(Folder, Folder / ("Ergebniss" + std::to_string(n) + ".txt"), bytes);
        Edit.setPlainText(text);
        Repaint();
        return Since(start);
    }

    fs::path Folder;
    QPlainTextEdit Edit;
};

// The bare form's window: the program's screens are made in a wizard's
// window, and nothing here clicks them.
struct TBareWizard : QWidget, TWizard {
    void ShowScreen(TWizardScreen) override {}
    void ShowSurveyScreen(TWizardScreen) override {}
    void DefineFreeTextQuestions(const zettlon::TTextQuestionList&) override {}
    void DefineFreeYesNoQuestions(const zettlon::TYesNoQuestionList&) override {}
    void DefineTeacherSurvey() override {}
    void DefineStudentSurvey() override {}
    bool ChooseNewSeries() override { return false; }
    bool ChooseContinuedSeries() override { return false; }
    void StartNewSeries(const std::filesystem::path&) override {}
    void ContinueSeries(const std::filesystem::path&) override {}
    void SetHighestIndex(const std::string&) override {}
};

// The limit of the automatic command: what the toolkit itself does to show the same change in a bare window of the main
// window's designer file (its screens hidden, every entry row and box shown, no handlers): the same bytes written by
// hand, the same text in its preview, every answer field emptied and every answer deselected, the prompt and the number
// set, and all of it painted.
struct TBareForm {
    TBareForm(const QPlainTextEdit* preview, fs::path folder) : Folder(std::move(folder))
    {
        Ui.setupUi(&Window);
        zettlon::ui::ApplyDesignFonts(&Window);
        Ui.Memo1->setFont(preview->font());
        for (QFrame* screen : std::initializer_list<QFrame*>{Ui.Frame21, Ui.Frame31, Ui.Frame41, Ui.Frame51, Ui.Frame61,
                                                             Ui.Frame71, Ui.Frame81})
            screen->hide();
        for (int i = 1; i <= zettlon::TextSlotCount; ++i) {
            auto* label = Window.findChild<QLabel*>(QStringLiteral("Label%1").arg(i));
            label->setText(QStringLiteral("Textfrage Nummer %1").arg(i));
            label->resize(label->sizeHint().width(), label->height());
            label->show();
            Field(i)->show();
        }
        for (int j = 1; j <= zettlon::YesNoSlotCount; ++j) {
            auto* box = Window.findChild<QGroupBox*>(QStringLiteral("GroupBox%1").arg(j));
            box->setTitle(QStringLiteral("Ja/Nein-Frage Nummer %1").arg(j));
            box->show();
        }
        Window.move(1030, 23); // beside the main window, not over it
        WaitShown(Window);
    }

    QLineEdit* Field(int i) { return Window.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i)); }
    QRadioButton* Radio(int k) { return Window.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(k)); }

    void Answer(int n)
    {
        for (int i = 1; i <= zettlon::TextSlotCount; ++i)
            Field(i)->setText(AnswerText(n, i));
        for (int k = 1; k <= 2 * zettlon::YesNoSlotCount; k += 2)
            Radio(k + n % 2)->setChecked(true);
        Repaint();
    }

    [[gnu::noinline]] double Limit(int n, const std::string& bytes, const QString& text)
    {
        const auto start = Clock::now();
        RawDurableWrite(Folder, Folder / ("Ergebniss" + std::to_string(n) + ".txt"), bytes);
        Ui.Memo1->setPlainText(text);
        for (int i = 1; i <= zettlon::TextSlotCount; ++i)
            Field(i)->clear();
        for (int k = 1; k <= 2 * zettlon::YesNoSlotCount; ++k)
            if (QRadioButton* radio = Radio(k); radio->isChecked()) {
                radio->setAutoExclusive(false);
                radio->setChecked(false);
                radio->setAutoExclusive(true);
            }
        Ui.Label26->setText(QStringLiteral("Geben Sie bitte die Ergebnisse des %1. Fragebogens ein:").arg(n + 1));
        Ui.Edit27->setText(QString::number(n + 1));
        Repaint();
        return Since(start);
    }

    fs::path Folder;
    TBareWizard Window;
    Ui::TForm1 Ui;
};

fs::path FreshFolder(const char* name)
{
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

const QPlainTextEdit* Preview(const TForm1& form)
{
    return form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
}

// Pairs of batches in ABBA order: program(side 0) and limit(side 1) each run
// batch times per turn; seconds per run.
void Alternate(int pairs, int batch, const std::function<double(int side)>& run, std::vector<double> (&times)[2])
{
    for (int p = 0; p < pairs; ++p)
        for (int k = 0; k < 2; ++k) {
            const int side = (p % 2 == 0) == (k == 0) ? 0 : 1;
            double sum = 0;
            for (int b = 0; b < batch; ++b)
                sum += run(side);
            times[side].push_back(sum / batch);
        }
}

void CompareAutomatic(int pairs)
{
    TFullSurvey survey(FreshFolder("bench-automatic"));
    int n = 0, m = 0;
    // Held to its target: what the toolkit itself does to show the same change.
    TBareForm form(Preview(survey.form), FreshFolder("bench-automatic-form"));
    std::vector<double> whole[2];
    Alternate(
        pairs, 20,
        [&](int side) {
            if (side == 0) {
                survey.Answer(++n);
                return survey.Automatic();
            }
            form.Answer(++m);
            const std::string bytes = RecordOf(m);
            return form.Limit(m, bytes, zettlon::ui::FromCp1252(bytes));
        },
        whole);
    if (survey.form.Series().Number() != n + 1 ||
        !fs::exists(fs::current_path() / "bench-automatic" / "Ergebniss1.txt"))
        Fail("the automatic command did not save");
    AddPairs("automatic", "automatic command + repaint / a bare form showing the same", "ms", 1e3, whole[0], whole[1],
             1.05);

    // For information: the write by hand and the preview alone, less than the
    // window shows.
    TBarePreview bare(Preview(survey.form), FreshFolder("bench-automatic-limit"));
    std::vector<double> times[2];
    Alternate(
        pairs, 20,
        [&](int side) {
            if (side == 0) {
                survey.Answer(++n);
                return survey.Automatic();
            }
            const std::string bytes = RecordOf(++m);
            return bare.Limit(m, bytes, zettlon::ui::FromCp1252(bytes));
        },
        times);
    AddPairs("automatic_raw", "the same / raw write + bare preview", "ms", 1e3, times[0], times[1], 0);
}

void CompareSave(int pairs)
{
    const fs::path program = FreshFolder("bench-save"), limit = FreshFolder("bench-save-limit");
    const std::string bytes = RecordOf(1);
    int n[2] = {0, 0};
    std::vector<double> times[2];
    Alternate(
        pairs, 20,
        [&](int side) {
            const int k = ++n[side];
            const auto start = Clock::now();
            if (side == 0)
                zettlon::WriteRecordFile(program / ("Ergebniss" + std::to_string(k) + ".txt"), bytes);
            else
                RawDurableWrite(limit, limit / ("Ergebniss" + std::to_string(k) + ".txt"), bytes);
            return Since(start);
        },
        times);
    AddPairs("save", "save (WriteRecordFile) / raw durable write", "ms", 1e3, times[0], times[1], 0);
}

double ResidentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// first and last hold one value per questionnaire of a slice: their medians'
// ratio, and as its spread that of each tenth of the slices.
void AddSlices(const std::string& key, const std::string& what, const std::string& unit, double scale,
               const std::vector<double>& last, const std::vector<double>& first, double target)
{
    TResult r(key, what, unit);
    r.program = Median(last) * scale;
    r.limit = Median(first) * scale;
    r.ratio = Median(last) / Median(first);
    const size_t tenth = first.size() / 10;
    for (size_t k = 0; k < 10; ++k) {
        const std::vector<double> l(last.begin() + k * tenth, last.begin() + (k + 1) * tenth);
        const std::vector<double> f(first.begin() + k * tenth, first.begin() + (k + 1) * tenth);
        r.spread.push_back(Median(l) / Median(f));
    }
    r.target = target;
    gResults.push_back(r);
}

void ManyQuestionnaires(int total)
{
    constexpr int slice = 1000;
    TFullSurvey survey(FreshFolder("bench-many"));
    // Beside each questionnaire, the bare form showing the same change: the
    // same mix of disk and painting, so that neither a disk nor a processor
    // whose load changes during the run moves the paired figure.
    TBareForm bare(Preview(survey.form), FreshFolder("bench-many-limit"));
    std::vector<double> program(total), limit(total), memory;
    for (int n = 1; n <= total; ++n) {
        const std::string bytes = RecordOf(n);
        const QString text = zettlon::ui::FromCp1252(bytes);
        for (int k = 0; k < 2; ++k) {
            if ((n % 2 == 1) == (k == 0)) {
                survey.Answer(n);
                program[n - 1] = survey.Automatic();
            } else {
                bare.Answer(n);
                limit[n - 1] = bare.Limit(n, bytes, text);
            }
        }
        if (n % slice == 0) {
            memory.push_back(ResidentMiB());
            std::fprintf(stderr, "%s%.1f", n == slice ? "memory (MiB) after each 1,000 questionnaires: " : " ",
                         memory.back());
        }
    }
    std::fprintf(stderr, "\n");
    if (survey.form.Series().Number() != total + 1 ||
        !fs::exists(fs::current_path() / "bench-many" / ("Ergebniss" + std::to_string(total) + ".txt")))
        Fail("the run did not save every questionnaire");
    const std::vector<double> first(program.begin(), program.begin() + slice);
    const std::vector<double> last(program.end() - slice, program.end());
    // For information: on a shared machine this one follows the machine's
    // load; the paired one below is what the target is held against.
    AddSlices("many_time", "automatic + repaint, last 1,000 / first 1,000 (median each)", "ms", 1e3, last, first, 0);
    std::vector<double> paired(total);
    for (int n = 0; n < total; ++n)
        paired[n] = program[n] / limit[n];
    AddSlices("many_paired", "the same, each over the bare form's run beside it", "x", 1,
              std::vector<double>(paired.end() - slice, paired.end()),
              std::vector<double>(paired.begin(), paired.begin() + slice), 1.1);
    TResult r("many_memory", "resident memory at the end / after the first 1,000", "MiB");
    r.program = memory.back();
    r.limit = memory.front();
    r.ratio = memory.back() / memory.front();
    for (double mib : memory)
        r.spread.push_back(mib / memory.front());
    r.target = 1.1;
    gResults.push_back(r);
}

struct TOptions {
    std::string only; // the parts to run, by name; empty: all
    bool Runs(const char* part) const
    {
        return only.empty() || ("," + only + ",").find(std::string(",") + part + ",") != std::string::npos;
    }
    int pairs = 25;
    int questionnaires = 10000;
    std::string json;
};

TOptions ParseOptions(int argc, char** argv)
{
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            const size_t n = std::strlen(name);
            return a.compare(0, n, name) == 0 ? a.c_str() + n : nullptr;
        };
        if (const char* v = value("--pairs="))
            o.pairs = std::max(1, std::atoi(v));
        else if (const char* v = value("--questionnaires="))
            o.questionnaires = std::max(2000, std::atoi(v));
        else if (a == "--trace")
            gTrace = true;
        else if (const char* v = value("--frames="))
            gFrameFolder = v;
        else if (const char* v = value("--only="))
            o.only = v;
        else if (const char* v = value("--json="))
            o.json = v;
        else {
            std::fprintf(stderr, "usage: zettlon_bench [--pairs=N] [--questionnaires=N (>= 2000)] "
                                 "[--only=start,automatic,save,many] [--json=FILE] [--trace] [--frames=DIR]\n");
            std::exit(2);
        }
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    const TOptions options = ParseOptions(argc, argv);
    const fs::path home = FreshFolder("bench-home");
    fs::permissions(home, fs::perms::owner_all);
    SetChildEnvironment(home.string());

    TDesktop desktop;
    std::printf("X server %s with openbox; %d pairs per comparison, %d questionnaires\n", desktop.Display.c_str(),
                options.pairs, options.questionnaires);
    if (options.pairs < 20)
        std::printf("FEWER THAN 20 PAIRS: for a profile, not a measurement\n");
    std::fflush(stdout);
    if (options.Runs("start"))
        CompareStarts(desktop, options.pairs, {ZETTLON_PROGRAM, ZETTLON_BARE_WINDOW, "Zettlon / bare window"});

    // The benchmark's own windows go to the same display, through the real window system.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("HOME", home.string().c_str());
    qputenv("XDG_RUNTIME_DIR", home.string().c_str());
    // Started as main starts the program.
    zettlon::ui::TProgram program(argc, argv);
    if (options.Runs("automatic"))
        CompareAutomatic(options.pairs);
    if (options.Runs("save"))
        CompareSave(options.pairs);
    if (options.Runs("many"))
        ManyQuestionnaires(options.questionnaires);

    PrintResults();
    if (!options.json.empty())
        WriteJson(options.json);
    for (const char* name : {"bench-automatic", "bench-automatic-limit", "bench-automatic-form", "bench-save",
                             "bench-save-limit", "bench-many", "bench-many-limit", "bench-home"})
        fs::remove_all(fs::current_path() / name);
    return ReportMissed();
}
