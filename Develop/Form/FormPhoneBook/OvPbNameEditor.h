#pragma once
// A group name the database refused is offered again: the view's name editor opens on
// the group with the text the user typed, to be confirmed once the database is free.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QList>
#include <QModelIndex>
#include <QString>

inline void OvReopenNameEditor(QAbstractItemView *view, const QModelIndex &index, const QString &typed)
{
    if (!view || !index.isValid())
        return;
    view->scrollTo(index);
    view->edit(index);
    // The delegate's editor is a line edit on the view's viewport (one closed before
    // may wait there, hidden, for its deletion).
    const QList<QLineEdit *> edits = view->viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
    for (auto it = edits.crbegin(); it != edits.crend(); ++it)
        if (!(*it)->isHidden()) {
            (*it)->setText(typed);
            (*it)->selectAll();
            return;
        }
}
