// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A table view whose first column stays in view when the others scroll: a
// second view over it shows that column alone, with the same model and
// selection.

#include <QTableView>

namespace zettlon::auswertung {

class TFrozenTable : public QTableView {
    Q_OBJECT
public:
    explicit TFrozenTable(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;
    QTableView* Frozen() const { return FFrozen; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void HideOthers();
    void Place();

    QTableView* FFrozen;
};

} // namespace zettlon::auswertung
