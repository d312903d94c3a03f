// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The evaluation window: a series as a table, its problems, the summary of a
// question, the cross table of two, the differences to a second entry; the
// series read again when records are added, and saved, reported and printed.

#include "Sheet.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <memory>

class QAction;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListWidget;
class QPagedPaintDevice;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zettlon::auswertung {

class TChart;
class TFrozenTable;
class TSeriesModel;
class TWorker;

class TMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainWindow(QWidget* parent = nullptr);
    ~TMainWindow() override;

    // Opens the series of a file of it (a record or the name chosen when it
    // was started), or of its base path; reads it on a thread of its own.
    void OpenSeries(const QString& file);
    // Compares the open series with a second entry of the same questionnaires.
    void CompareWith(const QString& file);
    // Reads the open series again.
    void ReadAgain();
    // Whether a reading or a comparison is under way.
    bool Busy() const;

    // What the window shows, for tests and for copying.
    TSeriesModel* Model() const { return FModel; }
    TFrozenTable* Table() const { return FTable; }
    QListWidget* Problems() const { return FProblems; }
    TChart* Chart() const { return FChart; }
    QComboBox* Question() const { return FQuestion; }
    // The cross table's and the differences' controls are made when first
    // chosen or filled, or asked for here.
    QComboBox* CrossRows() { return BuildHiddenTabs(), FCrossRows; }
    QComboBox* CrossColumns() { return BuildHiddenTabs(), FCrossColumns; }
    QTableWidget* Cross() { return BuildHiddenTabs(), FCross; }
    QTableWidget* Differences() { return BuildHiddenTabs(), FDifferences; }
    QLabel* DifferenceSummary() { return BuildHiddenTabs(), FDifferenceSummary; }
    QTabWidget* Tabs() const { return FTabs; }
    QLineEdit* FilterField() const { return FFilter; }
    QProgressBar* Progress() const { return FProgress; }
    QPushButton* CancelButton() const { return FCancel; }
    QLabel* StatusText() const { return FStatus; }
    const QString& SecondSeries() const { return FSecond; }

    // The save commands with the target chosen; false after a failure, which is shown.
    bool SaveTable(const QString& file, char separator);
#ifdef ZETTLON_WORKBOOK
    // The library's Excel workbook.
    bool SaveWorkbook(const QString& file);
#endif
    bool SaveReport(const QString& file);
    bool SaveCross(const QString& file, char separator);
    bool SavePicture(const QString& file);
    bool SavePdf(const QString& file);
    // The summaries of every question, one after another, on pages.
    void PaintSummaries(QPagedPaintDevice& device) const;

    // The selected table cells, the picture or the cross table to the clipboard,
    // whichever has the keyboard.
    void Copy();

signals:
    // A series has been shown, read anew or compared.
    void SheetShown();
    void Compared();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    QWidget* BuildSummaryTab();
    // The cross table's and the differences' tabs, made into their pages
    // once: what the window shows at its start does not wait for them.
    void BuildHiddenTabs();
    void BuildCrossTab();
    void BuildDifferenceTab();
    // What the window shows of a newly read sheet beside its table, worked
    // out with the reading, for the questions chosen when it began.
    struct TPrepared;
    void Read(const QString& name, bool quiet);
    void Show(std::shared_ptr<const TSheet> sheet);
    void ShowProblems();
    void ShowSummary();
    void ShowCross();
    void ShowComparison(const TComparisonResult& result);
    void ShowStatus();
    void Watch();
    void UpdateActions();
    void ShowFailure(const QString& message);
    QString DialogFolder() const;
    QString AskOpen(const QString& title);
    QString AskSave(const QString& title, const QStringList& filters, QString* chosenFilter);
    void ChooseSaveTable();
    void ChooseSaveReport();
    void ChooseSaveCross();
    void ChooseSavePicture();
#ifdef ZETTLON_PRINT
    void ChoosePrint();
#endif
    void ChooseSavePdf();
    bool Save(const QString& file, const std::string& bytes);

    TSeriesModel* FModel;
    TFrozenTable* FTable;
    QLineEdit* FFilter;
    QTabWidget* FTabs;
    QListWidget* FProblems;
    QComboBox* FQuestion;
    TChart* FChart;
    // The cross table's and the differences' pages, and what they hold once made.
    QWidget* FCrossPage;
    QWidget* FDifferencePage;
    QComboBox* FCrossRows = nullptr;
    QComboBox* FCrossColumns = nullptr;
    QTableWidget* FCross = nullptr;
    QTableWidget* FDifferences = nullptr;
    QLabel* FDifferenceSummary = nullptr;
    QLabel* FStatus;
    QProgressBar* FProgress;
    QPushButton* FCancel;
    QTimer FProgressDelay;
    QTimer FProgressPoll;
    QTimer FLiveDelay;
    QFileSystemWatcher* FWatcher;
    TWorker* FReader;
    TWorker* FComparer;
    QString FName;
    QString FSecond;
    bool FReadPending = false;
    std::shared_ptr<const TPrepared> FPrepared;
    QAction* FCompareAction = nullptr;
    QAction* FReloadAction = nullptr;
    QList<QAction*> FSeriesActions;
};

} // namespace zettlon::auswertung
