#pragma once
// The check-box selection both call-log pages share: each row's box is drawn in its
// bottom-right corner (OvCallRecordRowPainter) and its flag lives in the model under
// the check-state role as a bool.
#include <QModelIndexList>
#include <QPoint>

class QCheckBox;
class QTableView;

namespace OvCallRecordChecks {

// Whether a global point lies on the box of the row: from 30 to 10 pixels before the
// cell's right edge and in its last 20 pixels, edges included.
bool isInCheckRect(const QTableView *view, const QModelIndex &index, QPoint globalPos);
// Flips the row's flag.
void toggle(QTableView *view, const QModelIndex &index);
// Sets every row's flag.
void setAll(QTableView *view, bool checked);
// Column-0 indexes of the checked rows, in row order.
QModelIndexList checkedRows(const QTableView *view);
int rowCount(const QTableView *view);
// The select-all box shows checked only when every row of a non-empty list is.
void refreshSelectAll(const QTableView *view, QCheckBox *box);

} // namespace OvCallRecordChecks
