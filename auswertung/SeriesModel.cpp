// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SeriesModel.h"

#include "Record.h"
#include "Table.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace zettlon::auswertung {

namespace {

// Presents a TSheet to a table view through FRows, the list of sheet rows in display order.
// Arrange rebuilds that list when the sheet, the filter or the sort order changes, and readers
// such as data and CopyText map a view row back through SheetRow. Column 0 holds the
// questionnaire's number, so a question's column in the sheet is the model's less one. SetSheet
// and SetFilter reset the model, while sort carries persistent indexes over to their new rows.
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A cell's value for sorting: a whole number as a number, before any text.
struct TKey {
    bool Missing = true;
    bool Number = false;
    long double Value = 0;
    // A text's place among the column's distinct texts.
    int Rank = 0;
    // A view into the sheet's text, so a key may not outlive the sheet; Arrange also looks up the
    // rank by it.
    std::string_view Text;
};

// A cell is a number only if its whole text parses, with a comma read as the decimal point: "3,5"
// gives 3.5, "3 cm" stops before the end and stays text, and "1.234,5" turns into "1.234.5" and
// stays text too.
TKey KeyOf(std::optional<std::string_view> cell)
{
    TKey key;
    if (!cell)
        return key;
    key.Missing = false;
    key.Text = *cell;
    std::string text(*cell);
    for (auto& c : text)
        if (c == ',')
            c = '.';
    const char* end = text.data() + text.size();
    double value = 0;
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    // from_chars also accepts "inf" and "nan", hence the test of the first character; "-inf"
    // passes that test and is turned away by isfinite.
    const bool looksLikeNumber = !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-');
    if (looksLikeNumber && ec == std::errc() && at == end && std::isfinite(value)) {
        key.Number = true;
        key.Value = value;
    }
    return key;
}

// Texts compare by Rank, so Arrange must have set the ranks first. Two missing keys both have Rank
// 0, neither comes before the other, and a stable sort leaves them in place.
bool Before(const TKey& a, const TKey& b)
{
    if (a.Missing != b.Missing)
        return b.Missing; // missing answers last
    if (a.Number != b.Number)
        return a.Number;
    return a.Number ? a.Value < b.Value : a.Rank < b.Rank;
}

} // namespace

QString Visible(std::string_view utf8)
{
    if (!tabelle::HasControls(utf8))
        return FromUtf8(utf8);
    return QString::fromStdString(tabelle::VisibleText(utf8));
}

TSeriesModel::TSeriesModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void TSeriesModel::SetSheet(std::shared_ptr<const TSheet> sheet)
{
    beginResetModel();
    FSheet = std::move(sheet);
    // Column 0 is the number and the questions follow, so with 5 questions a sort by column 5
    // survives and one by column 6 falls back to the number.
    if (FSortColumn > (FSheet ? FSheet->Columns() : 0))
        FSortColumn = 0;
    Arrange();
    endResetModel();
}

void TSeriesModel::SetFilter(const QString& text)
{
    // A reset makes views drop their selection, so an unchanged filter must not cause one.
    if (text == FFilter)
        return;
    beginResetModel();
    FFilter = text;
    Arrange();
    endResetModel();
}

void TSeriesModel::SetMarks(std::set<std::pair<std::int32_t, QString>> marks)
{
    FMarks = std::move(marks);
    // An empty table has no corner cells to span the change, so nothing is emitted for it.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole, Qt::ToolTipRole});
}

bool TSeriesModel::Marked(const QModelIndex& index) const
{
    if (FMarks.empty() || !index.isValid())
        return false;
    const int row = SheetRow(index.row());
    const std::int32_t number = FSheet->Numbers[static_cast<size_t>(row)];
    // An empty question stands for the number column, as it does in IndexOf.
    const QString question = index.column() == 0 ? QString() : FromUtf8(FSheet->Questions[index.column() - 1]);
    return FMarks.count({number, question}) > 0;
}

QModelIndex TSeriesModel::IndexOf(std::int32_t number, const QString& question) const
{
    if (!FSheet)
        return {};
    const int row = FSheet->RowOf(number);
    const int column = question.isEmpty() ? 0 : FSheet->ColumnOf(question.toStdString()) + 1;
    if (row < 0 || column < 0)
        return {};
    // FRows follows the sort order, so it has to be searched from the front. A row the filter
    // hides is in the sheet but not here, and gets an invalid index.
    const auto it = std::find(FRows.begin(), FRows.end(), row);
    if (it == FRows.end())
        return {};
    return index(static_cast<int>(it - FRows.begin()), column);
}

// Filters in sheet order, ranks the texts of the sort column, then sorts. It emits no signal
// itself, so callers wrap it in a model reset or a layout change.
void TSeriesModel::Arrange()
{
    FRows.clear();
    if (!FSheet)
        return;
    const int rows = FSheet->Rows();
    const int columns = FSheet->Columns();
    FRows.reserve(static_cast<size_t>(rows));
    if (FFilter.isEmpty()) {
        for (int r = 0; r < rows; ++r)
            FRows.push_back(r);
    } else {
        // The filter's text as UTF-8 compared case-insensitively in Qt's terms.
        for (int r = 0; r < rows; ++r) {
            // The number is searched like a cell: the filter "12" finds questionnaires 12, 112 and
            // 120. Answers are searched as stored, not in the form Visible gives them.
            bool hit = QString::number(FSheet->Numbers[static_cast<size_t>(r)]).contains(FFilter, Qt::CaseInsensitive);
            for (int c = 0; c < columns && !hit; ++c)
                if (const auto cell = FSheet->Cell(r, c))
                    hit = FromUtf8(*cell).contains(FFilter, Qt::CaseInsensitive);
            if (hit)
                FRows.push_back(r);
        }
    }
    // The sheet's rows already ascend by number, so this column needs no keys and no sorting.
    if (FSortColumn == 0) {
        if (FSortOrder == Qt::DescendingOrder)
            std::reverse(FRows.begin(), FRows.end());
        return;
    }
    // Indexed by the sheet's row, not by the place in FRows, so that the keys stay valid while
    // FRows is being reordered. Rows filtered out keep a default key that is not read.
    std::vector<TKey> keys(static_cast<size_t>(rows));
    for (const int r : FRows)
        keys[static_cast<size_t>(r)] = KeyOf(FSheet->Cell(r, FSortColumn - 1));
    // Texts in the order of the user's language, each distinct text compared once.
    std::map<std::string_view, int> texts;
    for (const int r : FRows)
        if (const auto& key = keys[static_cast<size_t>(r)]; !key.Missing && !key.Number)
            texts.emplace(key.Text, 0);
    std::vector<std::pair<QString, std::string_view>> ranked;
    for (const auto& [text, rank] : texts)
        ranked.emplace_back(FromUtf8(text), text);
    // The map hands over the texts in byte order and the stable sort keeps that order where the
    // language treats two texts as equal, so the ranks come out the same each time.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    for (size_t i = 0; i < ranked.size(); ++i)
        texts[ranked[i].second] = static_cast<int>(i);
    for (const int r : FRows)
        if (auto& key = keys[static_cast<size_t>(r)]; !key.Missing && !key.Number)
            key.Rank = texts[key.Text];
    const bool down = FSortOrder == Qt::DescendingOrder;
    std::stable_sort(FRows.begin(), FRows.end(), [&](int a, int b) {
        const auto& x = keys[static_cast<size_t>(a)];
        const auto& y = keys[static_cast<size_t>(b)];
        if (x.Missing || y.Missing)
            return Before(x, y); // missing answers last either way
        // Swapping the arguments, instead of reversing the result, keeps equal rows in ascending
        // order of number in both directions. Ascending 2, 10, "abc", missing becomes "abc", 10,
        // 2, missing.
        return down ? Before(y, x) : Before(x, y);
    });
}

void TSeriesModel::sort(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const auto before = persistentIndexList();
    std::vector<std::pair<int, int>> kept; // sheet row and column of each persistent index
    // Must happen before Arrange, because SheetRow reads the FRows that Arrange replaces.
    for (const auto& i : before)
        kept.emplace_back(SheetRow(i.row()), i.column());
    FSortColumn = column;
    FSortOrder = order;
    Arrange();
    // The inverse of FRows, the view's row for each sheet row: FRows 2, 0, 1 gives place 1, 2, 0.
    // It spares a search of FRows for each index; hidden rows keep -1.
    std::vector<int> place(static_cast<size_t>(FSheet ? FSheet->Rows() : 0), -1);
    for (size_t i = 0; i < FRows.size(); ++i)
        place[static_cast<size_t>(FRows[i])] = static_cast<int>(i);
    QModelIndexList after;
    // The filter has not changed, so each kept row is still shown. The new list must match the old
    // one entry by entry.
    for (const auto& [row, column] : kept)
        after.append(index(place[static_cast<size_t>(row)], column));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TSeriesModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children in a table, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TSeriesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !FSheet ? 0 : FSheet->Columns() + 1;
}

QVariant TSeriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !FSheet)
        return {};
    const int row = SheetRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (index.column() == 0)
            return QString::number(FSheet->Numbers[static_cast<size_t>(row)]);
        if (const auto cell = FSheet->Cell(row, index.column() - 1))
            return Visible(*cell);
        return QString();
    case Qt::TextAlignmentRole:
        if (index.column() == 0)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        if (Marked(index))
            return QBrush(QColor(0xff, 0xd5, 0x4f));
        return {};
    // The mark's background is a fixed yellow, so the text colour is fixed as well; a light text
    // from a dark palette would be hard to read on it.
    case Qt::ForegroundRole:
        if (Marked(index))
            return QBrush(Qt::black);
        return {};
    case Qt::ToolTipRole:
        if (Marked(index))
            return tr("Die zweite Erfassung weicht hier ab.");
        return {};
    default:
        return {};
    }
}

QVariant TSeriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return {};
    // Counts the view's rows from 1, so these headers stay in sequence however the rows are
    // sorted.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!FSheet || section < 0 || section > FSheet->Columns())
        return {};
    return section == 0 ? QStringLiteral("Nummer") : Visible(FSheet->Questions[section - 1]);
}

// Takes the cells in any order and with holes; the maps bring them into the view's order. The
// columns are those selected in any row, so that fields line up: cell x in column 1 of one row and
// y in column 2 of the next give "x", tab, then tab, "y".
QString TSeriesModel::CopyText(const QModelIndexList& cells) const
{
    if (cells.isEmpty() || !FSheet)
        return {};
    std::map<int, std::map<int, QModelIndex>> grid;
    std::set<int> columns;
    for (const auto& i : cells) {
        grid[i.row()][i.column()] = i;
        columns.insert(i.column());
    }
    std::string out;
    for (const auto& [row, line] : grid) {
        bool first = true;
        const int sheetRow = SheetRow(row);
        for (const int column : columns) {
            if (!first)
                out += '\t';
            first = false;
            // The tab is already written, so a cell not selected leaves an empty field, just as a
            // missing answer does.
            if (!line.count(column))
                continue;
            if (column == 0) {
                out += std::to_string(FSheet->Numbers[static_cast<size_t>(sheetRow)]);
            } else if (const auto cell = FSheet->Cell(sheetRow, column - 1)) {
                tabelle::AppendField(out, *cell, '\t');
            }
        }
        out += "\r\n";
    }
    return QString::fromStdString(out);
}

} // namespace zettlon::auswertung
