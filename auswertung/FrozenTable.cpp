// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FrozenTable.h"

#include <QHeaderView>
#include <QScrollBar>

namespace zettlon::auswertung {

TFrozenTable::TFrozenTable(QWidget* parent) : QTableView(parent), FFrozen(new QTableView(this))
{
    FFrozen->setObjectName(QStringLiteral("frozenColumn"));
    FFrozen->setFocusPolicy(Qt::NoFocus);
    FFrozen->verticalHeader()->hide();
    FFrozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setVerticalScrollMode(ScrollPerPixel);
    FFrozen->setFrameShape(QFrame::NoFrame);
    // Only a copy of what the table itself shows: screen readers read the table.
    FFrozen->setAccessibleName(QStringLiteral("Nummer"));
    FFrozen->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    viewport()->stackUnder(FFrozen);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section == 0) {
            FFrozen->setColumnWidth(0, size);
            Place();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { FFrozen->setRowHeight(section, size); });
    connect(FFrozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, FFrozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // A click on the frozen header sorts as one on the table's own.
    FFrozen->horizontalHeader()->setSectionsClickable(true);
    connect(FFrozen->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section != 0 || !isSortingEnabled())
            return;
        const auto* header = horizontalHeader();
        const bool again = header->sortIndicatorSection() == 0 && header->sortIndicatorOrder() == Qt::AscendingOrder;
        sortByColumn(0, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        FFrozen->horizontalHeader()->setSortIndicatorShown(section == 0);
        FFrozen->horizontalHeader()->setSortIndicator(section == 0 ? 0 : -1, order);
    });
}

void TFrozenTable::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    FFrozen->setModel(model);
    FFrozen->setSelectionModel(selectionModel());
    connect(model, &QAbstractItemModel::modelReset, this, &TFrozenTable::HideOthers);
    connect(model, &QAbstractItemModel::columnsInserted, this, &TFrozenTable::HideOthers);
    HideOthers();
}

void TFrozenTable::HideOthers()
{
    if (!model())
        return;
    for (int column = 1; column < model()->columnCount(); ++column)
        FFrozen->setColumnHidden(column, true);
    FFrozen->setColumnHidden(0, false);
    FFrozen->setColumnWidth(0, columnWidth(0));
    FFrozen->setVisible(model()->columnCount() > 0);
    Place();
}

void TFrozenTable::Place()
{
    const int x = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    FFrozen->setGeometry(x, frameWidth(), columnWidth(0), viewport()->height() + horizontalHeader()->height());
}

void TFrozenTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    Place();
}

QModelIndex TFrozenTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // A cell moved to under the frozen column is scrolled out from under it.
    if (action == MoveLeft && current.column() > 0 && visualRect(current).topLeft().x() < FFrozen->columnWidth(0)) {
        const int scrolled =
            horizontalScrollBar()->value() + visualRect(current).topLeft().x() - FFrozen->columnWidth(0);
        horizontalScrollBar()->setValue(scrolled);
    }
    return current;
}

void TFrozenTable::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
    else if (index.isValid())
        QTableView::scrollTo(model()->index(index.row(), 0), hint);
}

} // namespace zettlon::auswertung
