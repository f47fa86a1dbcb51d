/*
 * Keeps the row selection of a call-log table entirely in the view's model, with no state here.
 * Both toggle and setAll write the flag of column 0, checkedRows collects the rows whose flag is
 * set, and refreshSelectAll compares that list with the row count to set the select-all box. A
 * null view, or one without a model, reads as an empty table and ignores writes.
 */
#include "OvCallRecordChecks.h"

#include <QCheckBox>
#include <QTableView>

namespace OvCallRecordChecks {

bool isInCheckRect(const QTableView *view, const QModelIndex &index, QPoint globalPos)
{
    if (!view || !index.isValid())
        return false;
    const QPoint origin =
        view->mapToGlobal(QPoint(view->columnViewportPosition(index.column()), view->rowViewportPosition(index.row())));
    const int w = view->columnWidth(index.column());
    const int h = view->rowHeight(index.row());
    // For a cell 200 wide and 40 high the box covers x 170 to 190 and y 20 to 40.
    return globalPos.x() >= origin.x() + w - 30 && globalPos.x() <= origin.x() + w - 10 &&
           globalPos.y() >= origin.y() + h - 20 && globalPos.y() <= origin.y() + h;
}

void toggle(QTableView *view, const QModelIndex &index)
{
    if (!view || !view->model() || !index.isValid())
        return;
    const QModelIndex first = view->model()->index(index.row(), 0);
    view->model()->setData(first, !first.data(Qt::CheckStateRole).toBool(), Qt::CheckStateRole);
}

void setAll(QTableView *view, bool checked)
{
    if (!view || !view->model())
        return;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        view->model()->setData(view->model()->index(row, 0), checked, Qt::CheckStateRole);
}

QModelIndexList checkedRows(const QTableView *view)
{
    QModelIndexList rows;
    if (!view || !view->model())
        return rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        if (index.data(Qt::CheckStateRole).toBool())
            rows << index;
    }
    return rows;
}

int rowCount(const QTableView *view)
{
    return view && view->model() ? view->model()->rowCount() : 0;
}

void refreshSelectAll(const QTableView *view, QCheckBox *box)
{
    if (!box)
        return;
    const int rows = rowCount(view);
    // Without the test for rows an empty table, 0 checked of 0, would show as all selected.
    box->setCheckState(rows != 0 && checkedRows(view).size() == rows ? Qt::Checked : Qt::Unchecked);
}

} // namespace OvCallRecordChecks
