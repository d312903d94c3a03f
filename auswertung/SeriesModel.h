// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The table of a series for its view: "Nummer" and one column per question,
// sorted and filtered by the model itself over the compact sheet, so that
// 100,000 rows cost no item per cell.

#include "Sheet.h"

#include <QAbstractTableModel>
#include <QModelIndexList>
#include <QString>

#include <memory>
#include <set>
#include <utility>

namespace zettlon::auswertung {

// The text with control characters made visible, as the console program shows them.
QString Visible(std::string_view utf8);

class TSeriesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TSeriesModel(QObject* parent = nullptr);

    // A newly read sheet; sorting and filter stay as they are.
    void SetSheet(std::shared_ptr<const TSheet> sheet);
    const std::shared_ptr<const TSheet>& Sheet() const { return FSheet; }

    // Rows where any cell holds the text, whatever its case; an empty text shows all.
    void SetFilter(const QString& text);
    const QString& Filter() const { return FFilter; }

    // The cells (number, question) that a second entry has otherwise.
    void SetMarks(std::set<std::pair<std::int32_t, QString>> marks);
    bool Marked(const QModelIndex& index) const;

    // The view's row of a questionnaire number and question, or an invalid index.
    QModelIndex IndexOf(std::int32_t number, const QString& question) const;
    // The sheet's row shown at a view's row.
    int SheetRow(int row) const { return FRows[static_cast<size_t>(row)]; }

    // The cells as tab-separated text, rows and columns in the view's order;
    // a cell holding a tab, line break or quotation mark in quotation marks.
    QString CopyText(const QModelIndexList& cells) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void Arrange();

    std::shared_ptr<const TSheet> FSheet;
    std::vector<int> FRows;
    QString FFilter;
    int FSortColumn = 0;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    std::set<std::pair<std::int32_t, QString>> FMarks;
};

} // namespace zettlon::auswertung
