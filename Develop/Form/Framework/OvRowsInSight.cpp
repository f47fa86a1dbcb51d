// Sizing only the rows in sight (see the header).
#include "OvRowsInSight.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace OvRowsInSight {

void resize(QTableView *table)
{
    if (!table || !table->model())
        return;
    const int rows = table->model()->rowCount();
    const int bottom = table->viewport()->height();
    for (int row = std::max(0, table->rowAt(0)); row < rows; ++row) {
        if (table->rowViewportPosition(row) > bottom)
            break;
        table->resizeRowToContents(row);
    }
}

void follow(QTableView *table, int unsizedHeight)
{
    if (!table)
        return;
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->verticalHeader()->setDefaultSectionSize(unsizedHeight);
    QObject::connect(table->verticalScrollBar(), &QScrollBar::valueChanged, table, [table] { resize(table); });
    if (QAbstractItemModel *model = table->model())
        QObject::connect(model, &QAbstractItemModel::modelReset, table, [view = QPointer<QTableView>(table)] {
            // The header takes the new rows in its own reset handler, which may come later.
            QTimer::singleShot(0, view, [view] { resize(view); });
        });
    resize(table);
}

} // namespace OvRowsInSight
