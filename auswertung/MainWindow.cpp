// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindow.h"

#include "Chart.h"
#include "FileReplace.h"
#include "FrozenTable.h"
#include "Modal.h"
#include "Report.h"
#include "SeriesModel.h"
#include "SystemDialog.h"
#include "Table.h"
#include "Worker.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#ifdef ZETTLON_PRINT
#include "Printing.h"

#include <QCoreApplication>
#include <QLibrary>
#endif
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zettlon::auswertung {

namespace {

#ifdef ZETTLON_PRINT
// The module of printing, loaded when the user first prints: beside the
// program in the build, in its plugin folder beside the programs' one once
// installed.
TPrint PrintModule(QString& why)
{
    // Both are static so that the module stays loaded and the function found in it stays valid for
    // as long as the program runs. After a first success each call returns the same function
    // without looking at the disk.
    static QLibrary module;
    static TPrint print = nullptr;
    if (print)
        return print;
    const QString folder = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral(ZETTLON_PRINT_MODULE);
    // The first of the two files that exists decides. If it cannot be loaded or lacks the
    // function, the second is not tried, and why gets the library's own message. Only when neither
    // exists does the loop end and the missing name is reported.
    for (const QString& file :
         {folder + u'/' + name, folder + QStringLiteral("/" ZETTLON_PRINT_MODULE_DIR "/") + name}) {
        if (!QFileInfo::exists(file))
            continue;
        module.setFileName(file);
        if (module.load())
            print = reinterpret_cast<TPrint>(module.resolve(kPrintFunction));
        if (!print)
            why = module.errorString() + u'.';
        return print;
    }
    why = QStringLiteral("Die Datei \"%1\" fehlt.").arg(name);
    return nullptr;
}
#endif

const QString kProgram = QStringLiteral("Zettlon Auswertung");

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ToUtf8(const QString& text)
{
    return text.toStdString();
}

QString PathText(const fs::path& path)
{
    return FromUtf8(Utf8Of(path));
}

// The singular is used for exactly 1; 0 takes the plural like any larger number, as in "0 fehlende
// Nummern".
QString Counted(std::int64_t n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

// The table filters of the save dialog and their separators.
struct TTableFilter {
    const char* Filter;
    char Separator;
};
// The filter's text is also the key by which SeparatorOf finds the separator again, so the dialog
// has to give back the very text it was given. AskSave takes the first entry as the preset of the
// system's dialog.
constexpr TTableFilter kTableFilters[] = {
    {"CSV mit Semikolon (*.csv)", ';'},
    {"CSV mit Komma (*.csv)", ','},
    {"Text mit Tabulator (*.tsv *.txt)", '\t'},
};

#ifdef ZETTLON_WORKBOOK
const QString kWorkbookFilter = QStringLiteral("Excel-Arbeitsmappe (*.xlsx)");
#endif

QStringList TableFilters()
{
    QStringList filters;
    for (const auto& f : kTableFilters)
        filters << QString::fromUtf8(f.Filter);
    return filters;
}

// A filter that is not in the table gives the semicolon, the separator of the first entry.
char SeparatorOf(const QString& filter)
{
    for (const auto& f : kTableFilters)
        if (filter == QString::fromUtf8(f.Filter))
            return f.Separator;
    return ';';
}

// The chosen name with the filter's extension when it has none.
QString WithExtension(QString file, const QString& filter)
{
    // Takes the first extension of the filter, from its dot to the next space or closing bracket:
    // "(*.tsv *.txt)" turns "liste" into "liste.tsv". A name with any suffix stays as it is,
    // whether or not the suffix fits the filter, and so does every name when the filter has no
    // "(*." in it.
    const qsizetype open = filter.indexOf(QLatin1String("(*."));
    if (open < 0 || !QFileInfo(file).suffix().isEmpty())
        return file;
    const qsizetype end = filter.indexOf(QRegularExpression(QStringLiteral("[ )]")), open + 3);
    return file + filter.mid(open + 2, end - open - 2);
}

} // namespace

// Results that the reading task counts ahead for the questions chosen when it began, so that Show
// need not count them while the window waits. Sheet is only compared with the sheet shown, to tell
// whose results these are. -1 means that there was no question to count. The window holds them
// just while Show runs.
struct TMainWindow::TPrepared {
    const TSheet* Sheet = nullptr;
    int Question = -1;
    TSummary Summary;
    int CrossRows = -1;
    int CrossColumns = -1;
    TCrossTable Cross;
};

// The widgets are made without a parent here and get their owner when they are put into a layout,
// a tab or the status bar. The pages of the cross table and of the differences start empty; their
// controls stay null until BuildHiddenTabs makes them, which is why Read and OpenSeries test for
// null.
TMainWindow::TMainWindow(QWidget* parent)
    : QMainWindow(parent), FModel(new TSeriesModel(this)), FTable(new TFrozenTable), FFilter(new QLineEdit),
      FTabs(new QTabWidget), FProblems(new QListWidget), FQuestion(new QComboBox), FChart(new TChart),
      FCrossPage(new QWidget), FDifferencePage(new QWidget), FStatus(new QLabel), FProgress(new QProgressBar),
      FCancel(new QPushButton(QStringLiteral("Abbrechen"))), FWatcher(new QFileSystemWatcher(this)),
      FReader(new TWorker(this)), FComparer(new TWorker(this))
{
    setWindowTitle(kProgram);
    setAcceptDrops(true);

    FFilter->setPlaceholderText(QStringLiteral("Filter: Zeilen, in denen ein Feld diesen Text enthält"));
    // The clear button from the first text on (an empty field shows none): its
    // icon is looked up in the desktop's icon themes, which the start does not wait for.
    connect(
        FFilter, &QLineEdit::textChanged, this, [this] { FFilter->setClearButtonEnabled(true); },
        Qt::SingleShotConnection);
    FFilter->setAccessibleName(QStringLiteral("Filter"));
    connect(FFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        FModel->SetFilter(text);
        ShowStatus();
    });

    FTable->setModel(FModel);
    FTable->setObjectName(QStringLiteral("table"));
    FTable->setAccessibleName(QStringLiteral("Tabelle"));
    FTable->setSortingEnabled(true);
    FTable->sortByColumn(0, Qt::AscendingOrder);
    FTable->verticalHeader()->hide();
    FTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FTable->verticalHeader()->setDefaultSectionSize(FTable->fontMetrics().height() + 8);
    // The frozen column is a view with a row header of its own. Both need the same row height, or
    // the numbers would no longer stand beside their rows.
    FTable->Frozen()->verticalHeader()->setDefaultSectionSize(FTable->fontMetrics().height() + 8);
    FTable->horizontalHeader()->setDefaultSectionSize(FTable->fontMetrics().averageCharWidth() * 16);
    FTable->setWordWrap(false);
    FTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The selection model to listen to comes with setModel, so this follows it. Column 0 holds the
    // number and question i stands in column i + 1: moving into column 3 chooses entry 2 of the
    // question box, whose signal then draws the chart. In column 0 the question chosen last stays.
    connect(FTable->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this](const QModelIndex& current) {
                if (current.column() > 0 && FQuestion->currentIndex() != current.column() - 1)
                    FQuestion->setCurrentIndex(current.column() - 1);
            });

    auto* tableArea = new QWidget;
    auto* tableLayout = new QVBoxLayout(tableArea);
    tableLayout->setContentsMargins(4, 4, 4, 0);
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"));
    filterLabel->setBuddy(FFilter);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FFilter);
    tableLayout->addLayout(filterRow);
    tableLayout->addWidget(FTable);

    FProblems->setAccessibleName(QStringLiteral("Probleme"));
    FProblems->setWordWrap(true);
    connect(FProblems, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The file's folder in the system's file manager.
        const QFileInfo file(item->data(Qt::UserRole).toString());
        const QString folder = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });

    FTabs->addTab(BuildSummaryTab(), QStringLiteral("Übersich&t"));
    FTabs->addTab(FCrossPage, QStringLiteral("&Kreuztabelle"));
    FTabs->addTab(FProblems, QStringLiteral("&Probleme"));
    FTabs->addTab(FDifferencePage, QStringLiteral("&Unterschiede"));
    // The cross table's and the differences' pages get their controls when
    // first chosen or filled.
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (FTabs->widget(tab) == FCrossPage || FTabs->widget(tab) == FDifferencePage)
            BuildHiddenTabs();
    });

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(tableArea);
    splitter->addWidget(FTabs);
    // The table five ninths of the height, the tabs four, as the window is
    // resized too: the split is the window's own, not what the pages ask for,
    // which those not made yet would leave out. (Sizes below what the parts
    // need at least would count as that least.)
    const int line = fontMetrics().height();
    splitter->setSizes({25 * line, 20 * line});
    setCentralWidget(splitter);

    FStatus->setText(QStringLiteral("Keine Reihe geöffnet"));
    statusBar()->addWidget(FStatus, 1);
    // A range from 0 to 0 makes Qt show a busy bar without a value. It stays so until the poll
    // timer finds the reader at work and sets a real range.
    FProgress->setRange(0, 0);
    FProgress->setAccessibleName(QStringLiteral("Lesen"));
    FProgress->setMaximumWidth(fontMetrics().averageCharWidth() * 30);
    statusBar()->addPermanentWidget(FProgress);
    statusBar()->addPermanentWidget(FCancel);
    FProgress->hide();
    FCancel->hide();
    // Either worker may be the one at work behind the shared progress bar, so both are told to
    // stop.
    connect(FCancel, &QPushButton::clicked, this, [this] {
        FReader->Cancel();
        FComparer->Cancel();
        statusBar()->showMessage(QStringLiteral("Lesen abgebrochen"), 5000);
    });
    // The progress shows only when reading takes longer than a moment.
    FProgressDelay.setSingleShot(true);
    // A reading done within 200 ms never shows the bar, because its end stops this timer first.
    // The timeout asks Busy() again before it shows anything.
    FProgressDelay.setInterval(300);
    connect(&FProgressDelay, &QTimer::timeout, this, [this] {
        if (Busy()) {
            FProgress->show();
            FCancel->show();
            FProgressPoll.start();
        }
    });
    // How far the reading is, looked at now and then; a comparison shows as busy.
    FProgressPoll.setInterval(100);
    connect(&FProgressPoll, &QTimer::timeout, this, [this] {
        if (FReader->Busy()) {
            FProgress->setRange(0, 1000);
            FProgress->setValue(FReader->Permille());
        } else {
            FProgress->setRange(0, 0);
        }
    });
    // Shared by both workers. While the bar is visible a further start needs no delay; while it is
    // hidden, each start begins the 300 ms anew.
    const auto started = [this] {
        if (!FProgress->isVisible())
            FProgressDelay.start();
    };
    // One worker may end while the other still runs; then the bar and the button stay until the
    // last one is done.
    const auto ended = [this] {
        if (Busy())
            return;
        FProgressDelay.stop();
        FProgressPoll.stop();
        FProgress->hide();
        FCancel->hide();
        UpdateActions();
    };
    connect(FReader, &TWorker::Started, this, started);
    connect(FComparer, &TWorker::Started, this, started);
    connect(FReader, &TWorker::Ended, this, ended);
    connect(FComparer, &TWorker::Ended, this, ended);

    // Records saved into the series' folder, gathered for a moment.
    FLiveDelay.setSingleShot(true);
    // Each change in the folder starts the timer again, so a run of files saved less than 400 ms
    // apart leads to one reading, 400 ms after the last of them.
    FLiveDelay.setInterval(400);
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { FLiveDelay.start(); });
    connect(&FLiveDelay, &QTimer::timeout, this, [this] {
        // A change during a reading may concern a file the reader has already passed. It is only
        // noted here, and the reading under way starts another when its result has been shown.
        // These readings are quiet, as nobody asked for them.
        if (FReader->Busy())
            FReadPending = true;
        else if (!FName.isEmpty())
            Read(FName, true);
    });

    // BuildMenus fills FSeriesActions, which UpdateActions goes through, so the order matters.
    // With no sheet yet, all of these actions start disabled.
    BuildMenus();
    UpdateActions();
    resize(fontMetrics().averageCharWidth() * 140, fontMetrics().height() * 45);
    FTable->setFocus();
}

TMainWindow::~TMainWindow() = default;

QWidget* TMainWindow::BuildSummaryTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Fr&age:"));
    label->setBuddy(FQuestion);
    FQuestion->setAccessibleName(QStringLiteral("Frage"));
    // The box takes its width from a number of characters and not from its longest entry;
    // otherwise a long question would push the whole window wider.
    FQuestion->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FQuestion->setMinimumContentsLength(30);
    row->addWidget(label);
    row->addWidget(FQuestion, 1);
    auto* save = new QPushButton(QStringLiteral("Bild &speichern…"));
    connect(save, &QPushButton::clicked, this, &TMainWindow::ChooseSavePicture);
    row->addWidget(save);
    layout->addLayout(row);
    auto* scroll = new QScrollArea;
    scroll->setWidget(FChart);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);
    connect(FQuestion, &QComboBox::currentIndexChanged, this, &TMainWindow::ShowSummary);
    return tab;
}

// Makes the controls of both pages once; FCross serves as the mark that they exist. Code that uses
// them, such as Show, ShowCross, ShowComparison and SaveCross, calls this first, and repeated
// calls cost nothing. The widgets have to be made before the two Build methods, which lay them out
// and connect them.
void TMainWindow::BuildHiddenTabs()
{
    if (FCross)
        return;
    FCrossRows = new QComboBox;
    FCrossColumns = new QComboBox;
    FCross = new QTableWidget;
    BuildCrossTab();
    FDifferenceSummary = new QLabel;
    FDifferences = new QTableWidget;
    BuildDifferenceTab();
    // Made while their tab is being shown: shown at once, not after the
    // page's first paint.
    for (QWidget* page : {FCrossPage, FDifferencePage})
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->show();
}

void TMainWindow::BuildCrossTab()
{
    auto* layout = new QVBoxLayout(FCrossPage);
    auto* row = new QHBoxLayout;
    auto* rowsLabel = new QLabel(QStringLiteral("&Zeilen:"));
    rowsLabel->setBuddy(FCrossRows);
    auto* columnsLabel = new QLabel(QStringLiteral("Spa&lten:"));
    columnsLabel->setBuddy(FCrossColumns);
    FCrossRows->setAccessibleName(QStringLiteral("Zeilen"));
    FCrossColumns->setAccessibleName(QStringLiteral("Spalten"));
    // A new choice in either box leads to ShowCross, which reads both. Code that changes the two
    // together blocks their signals and calls ShowCross once afterwards.
    for (auto* box : {FCrossRows, FCrossColumns}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(20);
        connect(box, &QComboBox::currentIndexChanged, this, &TMainWindow::ShowCross);
    }
    auto* save = new QPushButton(QStringLiteral("Kreuztabelle &speichern…"));
    connect(save, &QPushButton::clicked, this, &TMainWindow::ChooseSaveCross);
    row->addWidget(rowsLabel);
    row->addWidget(FCrossRows, 1);
    row->addWidget(columnsLabel);
    row->addWidget(FCrossColumns, 1);
    row->addWidget(save);
    layout->addLayout(row);
    FCross->setAccessibleName(QStringLiteral("Kreuztabelle"));
    FCross->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FCross->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(FCross, 1);
}

void TMainWindow::BuildDifferenceTab()
{
    auto* layout = new QVBoxLayout(FDifferencePage);
    FDifferenceSummary->setText(QStringLiteral("Noch keine zweite Erfassung gewählt."));
    FDifferenceSummary->setWordWrap(true);
    layout->addWidget(FDifferenceSummary);
    FDifferences->setAccessibleName(QStringLiteral("Unterschiede"));
    FDifferences->setColumnCount(4);
    FDifferences->setHorizontalHeaderLabels({QStringLiteral("Fragebogen"), QStringLiteral("Frage"),
                                             QStringLiteral("erste Erfassung"), QStringLiteral("zweite Erfassung")});
    FDifferences->horizontalHeader()->setStretchLastSection(true);
    FDifferences->verticalHeader()->hide();
    FDifferences->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDifferences->setSelectionBehavior(QAbstractItemView::SelectRows);
    FDifferences->setSelectionMode(QAbstractItemView::SingleSelection);
    // Choosing a difference selects its cell in the table.
    connect(FDifferences, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Emptying the list, as OpenSeries does, reports row -1. There are no items to read then.
        if (row < 0)
            return;
        // Number and question come from the data stored with the items, not from their texts: the
        // text of a difference that concerns a whole record is not a question's name, while the
        // stored question is empty then.
        const auto number = static_cast<std::int32_t>(FDifferences->item(row, 0)->data(Qt::UserRole).toInt());
        const QString question = FDifferences->item(row, 1)->data(Qt::UserRole).toString();
        const QModelIndex cell = FModel->IndexOf(number, question);
        // An invalid index leaves the table as it was. A valid one moves the current cell, which
        // by the connection made in the constructor also chooses the question of its column for
        // the chart.
        if (cell.isValid()) {
            FTable->setCurrentIndex(cell);
            FTable->scrollTo(cell);
        }
    });
    layout->addWidget(FDifferences, 1);
}

// Menus and toolbar share the same action objects, so enabling one, giving it a shortcut or
// changing its text holds for both places. Dialogs return an empty name when cancelled, and
// nothing is opened or compared then.
void TMainWindow::BuildMenus()
{
    auto* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    auto* open = file->addAction(QStringLiteral("Reihe ö&ffnen…"), this, [this] {
        const QString chosen = AskOpen(QStringLiteral("Reihe öffnen"));
        if (!chosen.isEmpty())
            OpenSeries(chosen);
    });
    open->setShortcut(QKeySequence::Open);
    FCompareAction = file->addAction(QStringLiteral("Mit &zweiter Erfassung vergleichen…"), this, [this] {
        const QString chosen = AskOpen(QStringLiteral("Zweite Erfassung wählen"));
        if (!chosen.isEmpty())
            CompareWith(chosen);
    });
    FReloadAction = file->addAction(QStringLiteral("&Neu lesen"), this, &TMainWindow::ReadAgain);
    // Qt's standard keys for these differ by desktop and are missing on some: the same everywhere.
    FReloadAction->setShortcut(QKeySequence(Qt::Key_F5));
    file->addSeparator();
    auto* saveTable = file->addAction(QStringLiteral("&Tabelle speichern unter…"), this, &TMainWindow::ChooseSaveTable);
    saveTable->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    auto* saveReport =
        file->addAction(QStringLiteral("&Bericht speichern unter…"), this, &TMainWindow::ChooseSaveReport);
    file->addSeparator();
#ifdef ZETTLON_PRINT
    auto* print = file->addAction(QStringLiteral("&Drucken…"), this, &TMainWindow::ChoosePrint);
    print->setShortcut(QKeySequence::Print);
#endif
    auto* pdf = file->addAction(QStringLiteral("Als &PDF speichern…"), this, &TMainWindow::ChooseSavePdf);
    file->addSeparator();
    auto* quit = file->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    auto* edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    auto* copy = edit->addAction(QStringLiteral("&Kopieren"), this, &TMainWindow::Copy);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Ctrl+C anywhere but in a text field copies what has the keyboard.
    addAction(copy);
    auto* all = edit->addAction(QStringLiteral("&Alles auswählen"), this, [this] { FTable->selectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    // The shortcut belongs to the table alone, to which the action is added next. With the
    // keyboard in the filter field, Ctrl+A still selects the field's own text.
    all->setShortcutContext(Qt::WidgetShortcut);
    FTable->addAction(all);
    auto* find = edit->addAction(QStringLiteral("&Filtern"), this, [this] {
        FFilter->setFocus();
        FFilter->selectAll();
    });
    find->setShortcut(QKeySequence::Find);

    auto* help = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    help->addAction(QStringLiteral("Ü&ber Zettlon Auswertung"), this, [this] {
        QMessageBox box(QMessageBox::Information, kProgram,
                        QStringLiteral("Zettlon Auswertung %1\nZählt, kreuzt und vergleicht die Fragebögen einer "
                                       "Reihe von Zettlon.\nFreie Software unter der GNU GPL, Version 3 oder "
                                       "später.")
                            .arg(QApplication::applicationVersion()),
                        QMessageBox::Ok, this);
        ui::RunModal(box);
    });

    auto* tools = addToolBar(QStringLiteral("Werkzeuge"));
    tools->setObjectName(QStringLiteral("tools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addAction(open);
    tools->addAction(FCompareAction);
    tools->addAction(FReloadAction);
    tools->addSeparator();
    tools->addAction(saveTable);
    tools->addAction(saveReport);
    // The actions that make sense only with a series open; UpdateActions switches them together.
    // An action added to the menu that needs a sheet belongs in this list too. Opening and
    // quitting are left out, as they must work from the start.
    FSeriesActions = {FCompareAction, FReloadAction, saveTable, saveReport, pdf};
#ifdef ZETTLON_PRINT
    tools->addAction(print);
    FSeriesActions << print;
#endif
}

// Runs at the start, after each Show and when the last worker has ended, so the actions follow the
// sheet in the model and not the name being read.
void TMainWindow::UpdateActions()
{
    const bool open = FModel->Sheet() != nullptr;
    for (auto* action : FSeriesActions)
        action->setEnabled(open);
}

bool TMainWindow::Busy() const
{
    return FReader->Busy() || FComparer->Busy();
}

// The open series' folder, where the file dialogs start; empty without one.
QString TMainWindow::DialogFolder() const
{
    if (!FModel->Sheet())
        return {};
    // An empty folder means the series was named without one; "." stands in for it, so that the
    // full path becomes that of the current directory.
    return PathText(platform::FullPath(FModel->Sheet()->Folder.empty() ? fs::path(".") : FModel->Sheet()->Folder));
}

// Asks either through the system's dialog or through Qt's and returns an empty string when nothing
// was chosen, which the callers take as a cancel. Only the name is returned; opening or comparing
// is left to the caller.
QString TMainWindow::AskOpen(const QString& title)
{
    const QString folder = DialogFolder();
    if (UsesSystemFileDialog())
        return RunSystemFileDialog(this, false, title, folder, {QStringLiteral("Fragebogendateien (*.txt)")}, nullptr);
    QFileDialog dialog(this, title);
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Any name: the one chosen when the series was started (Ergebniss.txt)
    // names it too, though no file has it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Fragebogendateien (*.txt)"));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    const int result = ui::RunModal(dialog);
    // The keyboard back in the window at once, whatever the window manager does.
    activateWindow();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// filters must hold at least one entry, as the first is the preset. chosenFilter may be null.
// After a cancel it may or may not have been written, depending on the dialog used, so callers
// look at the returned name first and at the filter only when the name is not empty.
QString TMainWindow::AskSave(const QString& title, const QStringList& filters, QString* chosenFilter)
{
    const QString folder = DialogFolder();
    if (UsesSystemFileDialog()) {
        QString filter = filters.first();
        const QString file = RunSystemFileDialog(this, true, title, folder, filters, &filter);
        if (chosenFilter)
            *chosenFilter = filter;
        // An empty name must pass unchanged: with an extension added, a cancel would come back as
        // ".csv" and be taken for a file.
        return file.isEmpty() ? file : WithExtension(file, filter);
    }
    QFileDialog dialog(this, title);
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    const int result = ui::RunModal(dialog);
    activateWindow();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return WithExtension(dialog.selectedFiles().first(), dialog.selectedNameFilter());
}

void TMainWindow::ShowFailure(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, kProgram, message, QMessageBox::Ok, this);
    ui::RunModal(box);
}

void TMainWindow::OpenSeries(const QString& file)
{
    // The series named as the system writes paths, as the console program names it.
    const QString name = FromUtf8(SeriesOfFile(ToUtf8(QDir::toNativeSeparators(file))));
    // The second entry and the marks belong to the series shown so far. FSecond has to be empty
    // before the reading, or Show would compare the new series with the old second entry. The
    // table itself stays until the new sheet has been read.
    FSecond.clear();
    FModel->SetMarks({});
    if (FDifferences) {
        FDifferences->setRowCount(0);
        FDifferenceSummary->setText(QStringLiteral("Noch keine zweite Erfassung gewählt."));
    }
    Read(name, false);
}

void TMainWindow::ReadAgain()
{
    if (!FName.isEmpty())
        Read(FName, false);
}

// Reads a series in the background and shows it when done. The function given to Run does the slow
// work and touches no widget; the function it returns does the showing. quiet marks readings the
// user did not ask for, whose failure must not open a dialog.
void TMainWindow::Read(const QString& name, bool quiet)
{
    // This reading sees everything saved so far, so an earlier note of changes is settled. Only
    // changes from now on set it again.
    FReadPending = false;
    const std::string series = ToUtf8(name);
    // The summary and the cross table of the questions chosen now, as Show chooses them.
    const QString chosen = FQuestion->currentText();
    // The texts are taken before the task starts, because it must not read widgets. The two boxes
    // may not exist yet; empty texts then lead to the default columns.
    const QString crossRows = FCrossRows ? FCrossRows->currentText() : QString();
    const QString crossColumns = FCrossColumns ? FCrossColumns->currentText() : QString();
    FReader->Run([this, series, name, quiet, chosen, crossRows, crossColumns](
                     const std::atomic<bool>& cancelled, std::atomic<int>& permille) -> std::function<void()> {
        auto sheet = std::make_shared<TSheet>();
        std::string error;
        bool ok = false;
        // Called by the loading with the work done and the work in all: 3 of 8 is stored as 375
        // for the progress bar. An unknown total of 0 counts as 0 instead of dividing by it. The
        // result turns false once the user has cancelled.
        const auto progress = [&](size_t done, size_t total) {
            permille.store(total ? static_cast<int>(done * 1000 / total) : 0);
            return !cancelled.load();
        };
        // An exception ends as the same kind of failure as a plain false result, with its text as
        // the message, and does not leave the task.
        try {
            ok = LoadSheet(series, *sheet, error, progress);
        } catch (const std::exception& e) {
            error = e.what();
        }
        // After a failure neither the name nor the sheet is touched, so the series shown before
        // stays usable. A reading the user started reports in a dialog; a quiet one leaves a line
        // in the status bar for ten seconds.
        if (!ok)
            return [this, error, quiet] {
                if (!quiet)
                    ShowFailure(FromUtf8(error));
                else
                    statusBar()->showMessage(FromUtf8(error), 10000);
            };
        auto prepared = std::make_shared<TPrepared>();
        prepared->Sheet = sheet.get();
        QStringList questions;
        for (const auto& q : sheet->Questions)
            questions << Visible(q);
        // Finds the question by its shown text, else takes the default, at most the last column.
        // With a single question the default 1 for the cross table's columns becomes 0; without
        // any question the result is -1 and nothing is counted. The rule is the same as that of
        // choose in Show, so the results fit what Show is about to ask for.
        const auto column = [&](const QString& text, int otherwise) {
            const auto at = questions.indexOf(text);
            return static_cast<int>(at >= 0 ? at : std::min<qsizetype>(otherwise, questions.size() - 1));
        };
        prepared->Question = column(chosen, 0);
        if (prepared->Question >= 0)
            prepared->Summary = Summarize(*sheet, prepared->Question);
        prepared->CrossRows = column(crossRows, 0);
        prepared->CrossColumns = column(crossColumns, 1);
        if (prepared->CrossRows >= 0 && prepared->CrossColumns >= 0)
            prepared->Cross = CrossTabulate(*sheet, prepared->CrossRows, prepared->CrossColumns);
#ifdef __GLIBC__
        // What the reading took beside the table goes back to the system.
        malloc_trim(0);
#endif
        // FName changes only here, once the reading has succeeded. The captured sheet keeps the
        // pointer in prepared valid, and the results are dropped right after Show, as they serve
        // no later choice. A change noted during the reading leads to one more quiet reading.
        return [this, sheet, name, prepared] {
            FName = name;
            FPrepared = prepared;
            Show(sheet);
            FPrepared.reset();
            if (FReadPending)
                Read(FName, true);
        };
    });
}

// Replaces the sheet and brings every part of the window up to date, keeping the current cell and
// the chosen questions where the new sheet still has them. What is to be kept must be read from
// the old sheet and the old boxes first, since SetSheet and the refilling discard it.
void TMainWindow::Show(std::shared_ptr<const TSheet> sheet)
{
    BuildHiddenTabs();
    // The cell with the keyboard stays where it was, by its number and question.
    std::int32_t number = 0;
    QString question;
    const QModelIndex current = FTable->currentIndex();
    const bool kept = current.isValid() && FModel->Sheet();
    // The row on the screen depends on sorting and filter, so SheetRow turns it into the row of
    // the sheet, while the old sheet is still in the model. Column 0 is kept as an empty question.
    if (kept) {
        number = FModel->Sheet()->Numbers[static_cast<size_t>(FModel->SheetRow(current.row()))];
        question = current.column() > 0 ? FromUtf8(FModel->Sheet()->Questions[current.column() - 1]) : QString();
    }
    const QString chosen = FQuestion->currentText();
    const QString crossRows = FCrossRows->currentText();
    const QString crossColumns = FCrossColumns->currentText();

    // The same series read again keeps the column widths, which the user may have changed. Only
    // another base name, or the first sheet of all, has them measured.
    const bool first = !FModel->Sheet() || FModel->Sheet()->Base != sheet->Base;
    FModel->SetSheet(sheet);
    if (first) {
        // The columns as wide as what they show, within reason: the rows in view
        // and those after them, 200 in all, which a series of any length measures
        // in a moment.
        FTable->horizontalHeader()->setMaximumSectionSize(FTable->fontMetrics().averageCharWidth() * 40);
        FTable->horizontalHeader()->setResizeContentsPrecision(200);
        FTable->resizeColumnsToContents();
    }
    setWindowTitle(PathText(sheet->Base) + QStringLiteral(" – ") + kProgram);
    QStringList questions;
    for (const auto& q : sheet->Questions)
        questions << Visible(q);
    // Clearing and filling would each report a new index and have the chart or the cross table
    // counted for a choice that is about to change. The signals stay blocked until the old choices
    // are set again; after that each view is drawn once.
    for (auto* box : {FQuestion, FCrossRows, FCrossColumns}) {
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(questions);
    }
    // The default is used when the old question is gone, limited to the last entry. An empty box
    // gives -1, which ShowSummary and ShowCross treat as nothing chosen.
    const auto choose = [](QComboBox* box, const QString& text, int otherwise) {
        const int at = box->findText(text);
        box->setCurrentIndex(at >= 0 ? at : std::min(otherwise, box->count() - 1));
    };
    {
        const QSignalBlocker a(FCrossRows), b(FCrossColumns);
        choose(FCrossRows, crossRows, 0);
        choose(FCrossColumns, crossColumns, 1);
    }
    {
        const QSignalBlocker blocker(FQuestion);
        choose(FQuestion, chosen, 0);
    }
    ShowSummary();
    ShowCross();
    ShowProblems();
    ShowStatus();
    // Done when the question boxes are filled, because moving the current cell into a question's
    // column may choose that question. If the record or the question is gone, or hidden from the
    // model, no cell is set.
    if (kept) {
        const QModelIndex again = FModel->IndexOf(number, question);
        if (again.isValid())
            FTable->setCurrentIndex(again);
    }
    Watch();
    UpdateActions();
    // The marks and the list of differences rest on the files as they were before, so a comparison
    // that is open is made again after every reading.
    if (!FSecond.isEmpty())
        CompareWith(FSecond);
    emit SheetShown();
}

// Gives, for example, "1 Fragebogen, 0 fehlerhafte Dateien, 2 fehlende Nummern". The counts are
// those of the whole sheet; the number of rows in view is added only while a filter is set.
// Without a sheet the text stays as it is.
void TMainWindow::ShowStatus()
{
    const auto& sheet = FModel->Sheet();
    if (!sheet)
        return;
    QString text =
        Counted(sheet->Rows(), "Fragebogen", "Fragebögen") + QStringLiteral(", ") +
        Counted(static_cast<std::int64_t>(sheet->Faulty.size()), "fehlerhafte Datei", "fehlerhafte Dateien") +
        QStringLiteral(", ") + Counted(sheet->Missing, "fehlende Nummer", "fehlende Nummern");
    if (!FModel->Filter().isEmpty())
        text += QStringLiteral("; gefiltert: ") + Counted(FModel->rowCount(), "Zeile", "Zeilen");
    FStatus->setText(text);
}

// Needs a sheet in the model and does not test for one; Show calls it after SetSheet.
void TMainWindow::ShowProblems()
{
    FProblems->clear();
    const auto& sheet = FModel->Sheet();
    for (const auto& problem : sheet->Problems) {
        auto* item = new QListWidgetItem(FromUtf8(problem.Message), FProblems);
        const fs::path file = FileOf(problem, *sheet);
        // The full path goes with the item, for the handler that opens the folder when the item is
        // activated. A problem without a file of its own gets the current directory.
        item->setData(Qt::UserRole, PathText(platform::FullPath(file.empty() ? fs::path(".") : file)));
        item->setToolTip(QStringLiteral("Doppelklick zeigt den Ordner der Datei."));
    }
    if (sheet->Problems.empty())
        new QListWidgetItem(QStringLiteral("Keine Probleme: Alle Dateien der Reihe sind Fragebögen, ohne Lücke."),
                            FProblems);
    FTabs->setTabText(FTabs->indexOf(FProblems), sheet->Problems.empty()
                                                     ? QStringLiteral("&Probleme")
                                                     : QStringLiteral("&Probleme (%1)").arg(sheet->Problems.size()));
}

// Runs for a choice in the box and from Show. The index is -1 when the sheet has no questions, and
// the chart is then cleared.
void TMainWindow::ShowSummary()
{
    const auto& sheet = FModel->Sheet();
    const int column = FQuestion->currentIndex();
    if (!sheet || column < 0 || column >= sheet->Columns()) {
        FChart->Clear();
        return;
    }
    // The counts made ahead hold only for the very sheet and column they were made for. If the
    // user chose another question during the reading, they do not match and the summary is counted
    // here instead.
    const bool prepared = FPrepared && FPrepared->Sheet == sheet.get() && FPrepared->Question == column;
    FChart->SetSummary(Visible(sheet->Questions[static_cast<size_t>(column)]),
                       prepared ? FPrepared->Summary : Summarize(*sheet, column));
}

void TMainWindow::ShowCross()
{
    BuildHiddenTabs();
    const auto& sheet = FModel->Sheet();
    const int rows = FCrossRows->currentIndex();
    const int columns = FCrossColumns->currentIndex();
    // The table is emptied before the choice is tested, so without a valid pair of questions it
    // stays empty and does not show the last result.
    FCross->clear();
    FCross->setRowCount(0);
    FCross->setColumnCount(0);
    if (!sheet || rows < 0 || columns < 0 || rows >= sheet->Columns() || columns >= sheet->Columns())
        return;
    const bool prepared = FPrepared && FPrepared->Sheet == sheet.get() && FPrepared->CrossRows == rows &&
                          FPrepared->CrossColumns == columns;
    const auto cross = prepared ? FPrepared->Cross : CrossTabulate(*sheet, rows, columns);
    const auto r = static_cast<int>(cross.RowAnswers.size());
    const auto c = static_cast<int>(cross.ColumnAnswers.size());
    // One row and one column more than there are answers, for the sums. Row r and column c are the
    // last ones, since the indexes start at 0.
    FCross->setRowCount(r + 1);
    FCross->setColumnCount(c + 1);
    QStringList header, side;
    for (const auto& a : cross.ColumnAnswers)
        header << Visible(a);
    header << QStringLiteral("Summe");
    for (const auto& a : cross.RowAnswers)
        side << Visible(a);
    side << QStringLiteral("Summe");
    FCross->setHorizontalHeaderLabels(header);
    FCross->setVerticalHeaderLabels(side);
    // The text holds the count with its percentage of the last argument; the bare count is stored
    // beside it as data. The table takes over the item.
    const auto cell = [&](int row, int column, std::int64_t count, std::int64_t of) {
        auto* item = new QTableWidgetItem(QString::number(count) + QStringLiteral(" (") +
                                          FromUtf8(tabelle::Percent(count, of)) + QStringLiteral(")"));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(count));
        FCross->setItem(row, column, item);
    };
    const auto all = cross.Total();
    // Inner cells show their share of the row, the sums their share of all records. With rows of 4
    // and 6 records, a cell of 3 in the first row is set against 4, the row's sum of 4 against 10.
    // The bottom row sets each column's sum against 10 as well.
    for (int i = 0; i < r; ++i) {
        const auto total = cross.RowTotal(static_cast<size_t>(i));
        for (int j = 0; j < c; ++j)
            cell(i, j, cross.At(static_cast<size_t>(i), static_cast<size_t>(j)), total);
        cell(i, c, total, all);
    }
    for (int j = 0; j < c; ++j)
        cell(r, j, cross.ColumnTotal(static_cast<size_t>(j)), all);
    cell(r, c, all, all);
    FCross->resizeColumnsToContents();
}

// Compares the files of both series, which the task reads by name, and not the sheet in the model.
// The name is kept in FSecond so that Show can repeat the comparison after each reading of the
// first series.
void TMainWindow::CompareWith(const QString& file)
{
    if (FName.isEmpty())
        return;
    const QString second = FromUtf8(SeriesOfFile(ToUtf8(QDir::toNativeSeparators(file))));
    FSecond = second;
    const std::string a = ToUtf8(FName), b = ToUtf8(second);
    FComparer->Run([this, a, b](const std::atomic<bool>&, std::atomic<int>&) -> std::function<void()> {
        auto result = std::make_shared<TComparisonResult>();
        std::string error;
        if (!CompareEntries(a, b, *result, error))
            return [this, error] {
                // Without this, every later reading would start the same failing comparison and
                // bring up the same message again.
                FSecond.clear();
                ShowFailure(FromUtf8(error));
            };
        // The result is shared so that it outlives the task and is still there when the window
        // shows it.
        return [this, result] { ShowComparison(*result); };
    });
}

// Fills the list of differences, marks the cells in the table and sums up the result in one
// sentence. Numbers and questions are stored with the items so that choosing a row can find its
// cell again.
void TMainWindow::ShowComparison(const TComparisonResult& result)
{
    BuildHiddenTabs();
    std::set<std::pair<std::int32_t, QString>> marks;
    // While rows are being removed and filled, the list could report a new current cell, and the
    // handler would read items that are not there yet.
    const QSignalBlocker blocker(FDifferences);
    FDifferences->setRowCount(static_cast<int>(result.Differences.size()));
    for (int i = 0; i < static_cast<int>(result.Differences.size()); ++i) {
        const auto& d = result.Differences[static_cast<size_t>(i)];
        const QString question = FromUtf8(d.Question);
        auto* number = new QTableWidgetItem(QString::number(d.Number));
        number->setData(Qt::UserRole, d.Number);
        number->setToolTip(FromUtf8(tabelle::DifferenceLine(result, d)));
        // An empty question stands for a difference that concerns the whole record. It is shown in
        // words but stored empty, and goes into the marks empty too.
        auto* q =
            new QTableWidgetItem(question.isEmpty() ? QStringLiteral("(ganzer Fragebogen)") : Visible(d.Question));
        q->setData(Qt::UserRole, question);
        FDifferences->setItem(i, 0, number);
        FDifferences->setItem(i, 1, q);
        FDifferences->setItem(i, 2, new QTableWidgetItem(Visible(d.First)));
        FDifferences->setItem(i, 3, new QTableWidgetItem(Visible(d.Second)));
        marks.insert({d.Number, question});
    }
    // The set replaces the marks of an earlier comparison as a whole. An empty result therefore
    // clears them.
    FModel->SetMarks(std::move(marks));
    QString text;
    if (result.Differences.empty())
        text = QStringLiteral("Keine Unterschiede: ") + Counted(result.Compared, "Fragebogen", "Fragebögen") +
               QStringLiteral(" verglichen mit \"%1\".").arg(FSecond);
    else
        text = Counted(result.Compared, "Fragebogen", "Fragebögen") +
               QStringLiteral(" verglichen mit \"%1\", ").arg(FSecond) +
               Counted(static_cast<std::int64_t>(result.Differences.size()), "Unterschied", "Unterschiede") +
               QStringLiteral(".");
    if (result.Faulty)
        text += QStringLiteral(" Fehlerhafte Dateien sind ausgelassen.");
    FDifferenceSummary->setText(text);
    FDifferences->resizeColumnsToContents();
    emit Compared();
}

// Needs a sheet. Just one folder is watched at a time: the old one is given up before the new one
// is added, even where both are the same. The folder is watched rather than its files, so that new
// files are noticed.
void TMainWindow::Watch()
{
    if (!FWatcher->directories().isEmpty())
        FWatcher->removePaths(FWatcher->directories());
    const auto& sheet = FModel->Sheet();
    FWatcher->addPath(PathText(platform::FullPath(sheet->Folder.empty() ? fs::path(".") : sheet->Folder)));
}

// What is copied depends on the widget with the keyboard, tested in this order: the chart as a
// picture, the two lists as text, the selection of a text field. With the keyboard anywhere else,
// the selected cells of the main table are copied.
void TMainWindow::Copy()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == FChart) {
        if (!FChart->Empty())
            QApplication::clipboard()->setImage(FChart->Picture());
        return;
    }
    if (focus && (focus == FCross || focus == FDifferences)) {
        // The whole list with its headings; of the cross table, the cells selected.
        auto* table = static_cast<QTableWidget*>(focus);
        // Starts as the whole table and is narrowed only for a cross table with a selection, to
        // its first range; further ranges are not copied. A cross table without a selection is
        // copied whole.
        QTableWidgetSelectionRange range(0, 0, table->rowCount() - 1, table->columnCount() - 1);
        const bool whole = focus == FDifferences || table->selectedRanges().isEmpty();
        if (!whole)
            range = table->selectedRanges().first();
        const auto header = [&](QTableWidgetItem* item) { return item ? item->text() : QString(); };
        QString text;
        if (whole) {
            // Headings go along only with the whole table. Where row headings are shown, an empty
            // first field stands above them, so that the column headings stay over their columns.
            QStringList cells;
            if (table->verticalHeader()->isVisible())
                cells << QString();
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
                cells << header(table->horizontalHeaderItem(c));
            text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        }
        for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
            QStringList cells;
            if (whole && table->verticalHeader()->isVisible())
                cells << header(table->verticalHeaderItem(r));
            // A cell without an item gives an empty field and keeps its place, so the fields after
            // it do not move to the left.
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
                cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
            text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        }
        QApplication::clipboard()->setText(text);
        return;
    }
    auto* lineEdit = qobject_cast<QLineEdit*>(focus);
    if (lineEdit) {
        lineEdit->copy();
        return;
    }
    // With nothing to copy, the clipboard keeps what it had.
    const QString text = FModel->CopyText(FTable->selectionModel()->selectedIndexes());
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// All saving ends here, with the complete contents already in memory. The sheet is used without a
// test, so callers make sure that there is one. Success is told in the status bar, failure in a
// dialog, and the return value says which it was.
bool TMainWindow::Save(const QString& file, const std::string& bytes)
{
    std::string error;
    if (SaveBeside(PathOf(ToUtf8(file)), bytes, *FModel->Sheet(), error)) {
        statusBar()->showMessage(QStringLiteral("Gespeichert: %1").arg(QDir::toNativeSeparators(file)), 5000);
        return true;
    }
    ShowFailure(FromUtf8(error));
    return false;
}

bool TMainWindow::SaveTable(const QString& file, char separator)
{
    return FModel->Sheet() && Save(file, CsvOf(*FModel->Sheet(), separator));
}

#ifdef ZETTLON_WORKBOOK
bool TMainWindow::SaveWorkbook(const QString& file)
{
    if (!FModel->Sheet())
        return false;
    std::string bytes, error;
    // If the workbook cannot be made, its message is shown here and nothing is written. A failure
    // to write is reported by Save, so the user sees one message in either case.
    if (!WorkbookOf(*FModel->Sheet(), bytes, error)) {
        ShowFailure(FromUtf8(error));
        return false;
    }
    return Save(file, bytes);
}
#endif

bool TMainWindow::SaveReport(const QString& file)
{
    return FModel->Sheet() && Save(file, ReportOf(*FModel->Sheet()));
}

// Counts the table anew from the sheet instead of reading the cells on the screen, whose texts mix
// count and percentage. The controls are made first if need be, because the chosen questions are
// taken from them.
bool TMainWindow::SaveCross(const QString& file, char separator)
{
    BuildHiddenTabs();
    const auto& sheet = FModel->Sheet();
    const int rows = FCrossRows->currentIndex(), columns = FCrossColumns->currentIndex();
    if (!sheet || rows < 0 || columns < 0)
        return false;
    const auto cross = CrossTabulate(*sheet, rows, columns);
    // Counts with their totals, then the row percentages, as a spreadsheet reads them.
    std::string out = "\xEF\xBB\xBF";
    // Writes one record: the separator goes between the fields and not after the last, and
    // AppendField is told the separator in use.
    const auto line = [&](const std::vector<std::string>& fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i)
                out += separator;
            tabelle::AppendField(out, fields[i], separator);
        }
        out += "\r\n";
    };
    const std::string corner =
        sheet->Questions[static_cast<size_t>(rows)] + " / " + sheet->Questions[static_cast<size_t>(columns)];
    // The first round writes the counts, the second the same table in percentages, with an empty
    // line between them. A row with the counts 3 and 1 has the sum 4; in the second block its
    // fields are the shares of 3, 1 and 4 in 4.
    for (const bool percent : {false, true}) {
        std::vector<std::string> head{percent ? corner + " (Zeilenprozent)" : corner};
        head.insert(head.end(), cross.ColumnAnswers.begin(), cross.ColumnAnswers.end());
        head.emplace_back("Summe");
        line(head);
        // The round after the last answer is the row of sums. The test must come before the row's
        // name and total are looked up, as there is no answer with that index.
        for (size_t r = 0; r <= cross.RowAnswers.size(); ++r) {
            const bool sum = r == cross.RowAnswers.size();
            const auto total = sum ? cross.Total() : cross.RowTotal(r);
            std::vector<std::string> fields{sum ? "Summe" : cross.RowAnswers[r]};
            for (size_t c = 0; c <= cross.ColumnAnswers.size(); ++c) {
                const bool all = c == cross.ColumnAnswers.size();
                // The last column is decided first, so neither ColumnTotal nor At is called with
                // an index past the answers. The sum row takes the column totals, the others their
                // own cells.
                const auto n = all ? total : (sum ? cross.ColumnTotal(c) : cross.At(r, c));
                fields.push_back(percent ? tabelle::Percent(n, total) : std::to_string(n));
            }
            line(fields);
        }
        if (!percent)
            out += "\r\n";
    }
    return Save(file, out);
}

bool TMainWindow::SavePicture(const QString& file)
{
    if (FChart->Empty() || !FModel->Sheet())
        return false;
    // The PNG is made in memory, so that the picture is written by Save like every other file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FChart->Picture().save(&buffer, "PNG");
    return Save(file, bytes.toStdString());
}

// Paints a heading and then the charts of all questions, one below the other over as many pages as
// needed. SavePdf and the print job both use it, so paper and PDF get the same layout. Needs a
// sheet and a device whose page size is already set.
void TMainWindow::PaintSummaries(QPagedPaintDevice& device) const
{
    const auto& sheet = FModel->Sheet();
    QPainter painter(&device);
    QFont font = FChart->font();
    font.setPointSizeF(10);
    const QRect page(0, 0, painter.device()->width(), painter.device()->height());
    // Fixed colours instead of the window's: with a dark desktop theme the text would otherwise be
    // light and the page filled with a dark ground.
    QPalette paper;
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, Qt::black);
    paper.setColor(QPalette::PlaceholderText, Qt::darkGray);
    // The fonts are given in points, the page in the device's pixels.
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSizeF(14);
    int y = 0;
    painter.setFont(bold);
    // Measured for the device. The screen's metrics would give a height in screen pixels, far too
    // small on a page with many more pixels to the inch.
    const int head = QFontMetrics(bold, &device).height();
    painter.drawText(QRect(0, y, page.width(), head * 2), Qt::AlignLeft | Qt::TextWordWrap,
                     PathText(sheet->Base) + QStringLiteral(": ") + Counted(sheet->Rows(), "Fragebogen", "Fragebögen"));
    y += head * 2;
    for (int column = 0; column < sheet->Columns(); ++column) {
        const auto summary = Summarize(*sheet, column);
        // Tied to the device, so that ChartHeight and PaintChart measure in the same pixels as the
        // page. With the plain font the rows would be spaced for the screen while the text is
        // drawn at the device's resolution.
        QFont paint(font, &device);
        const int height = ChartHeight(summary, paint);
        // A chart is not split as long as it fits on a page. On a page 1000 high, with y at 700, a
        // chart of 400 would end at 1100 and starts the next page instead. The test for y > 0
        // keeps a chart higher than a page from leaving an empty page before it.
        if (y + height > page.height() && y > 0) {
            device.newPage();
            y = 0;
        }
        PaintChart(painter, QRect(0, y, page.width(), height),
                   QStringLiteral("%1. ").arg(column + 1) + Visible(sheet->Questions[static_cast<size_t>(column)]),
                   summary, paper, paint);
        y += height;
    }
}

bool TMainWindow::SavePdf(const QString& file)
{
    if (!FModel->Sheet())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer before the bytes are handed to Save. Page size and
        // margins are set before painting, because PaintSummaries takes the page's measures from
        // the device when it starts.
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setTitle(PathText(FModel->Sheet()->Base));
        pdf.setCreator(kProgram);
        PaintSummaries(pdf);
    }
    return Save(file, bytes.toStdString());
}

void TMainWindow::ChooseSaveTable()
{
    QString filter;
    QStringList filters = TableFilters();
#ifdef ZETTLON_WORKBOOK
    filters << kWorkbookFilter;
#endif
    const QString file = AskSave(QStringLiteral("Tabelle speichern unter"), filters, &filter);
    if (file.isEmpty())
        return;
#ifdef ZETTLON_WORKBOOK
    // Either the filter or the name is enough: "liste.xlsx" typed under a CSV filter still becomes
    // a workbook. Everything else is saved as text with the separator of the chosen filter.
    if (filter == kWorkbookFilter || file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        SaveWorkbook(file);
        return;
    }
#endif
    SaveTable(file, SeparatorOf(filter));
}

void TMainWindow::ChooseSaveReport()
{
    const QString file =
        AskSave(QStringLiteral("Bericht speichern unter"), {QStringLiteral("HTML-Seite (*.html)")}, nullptr);
    if (!file.isEmpty())
        SaveReport(file);
}

void TMainWindow::ChooseSaveCross()
{
    QString filter;
    const QString file = AskSave(QStringLiteral("Kreuztabelle speichern unter"), TableFilters(), &filter);
    if (!file.isEmpty())
        SaveCross(file, SeparatorOf(filter));
}

void TMainWindow::ChooseSavePicture()
{
    // Tested before the dialog, so that the user is not asked for a name when there is no picture
    // to save.
    if (FChart->Empty())
        return;
    const QString file = AskSave(QStringLiteral("Bild speichern unter"), {QStringLiteral("PNG-Bild (*.png)")}, nullptr);
    if (!file.isEmpty())
        SavePicture(file);
}

void TMainWindow::ChooseSavePdf()
{
    const QString file =
        AskSave(QStringLiteral("Als PDF speichern"), {QStringLiteral("PDF-Dokument (*.pdf)")}, nullptr);
    if (!file.isEmpty())
        SavePdf(file);
}

#ifdef ZETTLON_PRINT
void TMainWindow::ChoosePrint()
{
    if (!FModel->Sheet())
        return;
    QString why;
    // The module is loaded at this point, not at the start. The reason for a failure already ends
    // with a full stop, so it can be put straight after the message's opening words.
    const TPrint print = PrintModule(why);
    if (!print) {
        ShowFailure(QStringLiteral("Das Drucken ist nicht möglich: ") + why);
        return;
    }
    // The module gets functions to call back instead of access to the window: one to run its
    // dialogs, one to save a PDF and one to paint the pages. Two of them hold a pointer to this
    // window, so they may be called only while it exists.
    TPrintJob job;
    job.Parent = this;
    job.Document = PathText(FModel->Sheet()->Base);
    job.RunModal = [](QDialog& dialog) { return ui::RunModal(dialog); };
    job.SavePdf = [this](const QString& file) { SavePdf(file); };
    job.Paint = [this](QPagedPaintDevice& device) { PaintSummaries(device); };
    print(job);
}
#endif

// Only the first address counts, and it must be a local file. Without the acceptance here Qt does
// not offer the drop, so the same condition has to hold in dropEvent.
void TMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && !event->mimeData()->urls().isEmpty() &&
        event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void TMainWindow::dropEvent(QDropEvent* event)
{
    const auto urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // The file opens like one chosen in the dialog. Of several files dropped together only the
    // first is used; any file of a series is enough, as OpenSeries works out the series from the
    // name.
    OpenSeries(urls.first().toLocalFile());
}

} // namespace zettlon::auswertung
