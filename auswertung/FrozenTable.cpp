// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FrozenTable.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QScrollBar>

namespace zettlon::auswertung {

namespace {

// The frozen column over the table: it paints what the table holds, and it
// tells screen readers nothing. A table view tells them of every move of its
// current cell and of its selection, which it shares with the table; a
// reader would hear each move twice, the second time as in a table
// "Nummer" of its own. So the column keeps the item view's painting of those
// changes and leaves out the table view's events.
class TFrozenColumn : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
    }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        QAbstractItemView::selectionChanged(selected, deselected); // NOLINT(bugprone-parent-virtual-call)
    }
};

// What accessibility sees of the frozen column: nothing to read, nothing
// that takes the focus, nothing below it; the table itself has the column.
class TUnseen : public QAccessibleWidget {
public:
    explicit TUnseen(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* UnseenFrozenColumn(const QString&, QObject* object)
{
    // The table's only child that is a table view.
    if (qobject_cast<QTableView*>(object) && qobject_cast<TFrozenTable*>(object->parent()))
        return new TUnseen(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

TFrozenTable::TFrozenTable(QWidget* parent) : QTableView(parent), FFrozen(nullptr)
{
    static const bool installed = [] {
        QAccessible::installFactory(UnseenFrozenColumn);
        return true;
    }();
    Q_UNUSED(installed);
    FFrozen = new TFrozenColumn(this);
    FFrozen->setObjectName(QStringLiteral("frozenColumn"));
    FFrozen->setFocusPolicy(Qt::NoFocus);
    FFrozen->verticalHeader()->hide();
    FFrozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setVerticalScrollMode(ScrollPerPixel);
    FFrozen->setFrameShape(QFrame::NoFrame);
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
    // The width the frozen column was last given, not columnWidth(0): while
    // the header resizes every column to its contents, it tells of the new
    // width before columnWidth() returns it.
    const int x = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    FFrozen->setGeometry(x, frameWidth(), FFrozen->columnWidth(0), viewport()->height() + horizontalHeader()->height());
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
