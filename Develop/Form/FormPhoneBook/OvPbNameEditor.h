#pragma once
// A group name the database refused is offered again: once the notice of the refusal
// is closed (no modal box open), the view's name editor opens on the group with the
// text the user typed, to be confirmed once the database is free.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QTimer>

#include <functional>

inline void OvOfferNameAgain(QAbstractItemView *view, std::function<QModelIndex()> find, const QString &typed)
{
    if (!view)
        return;
    QTimer::singleShot(50, view, [view, find = std::move(find), typed]() mutable {
        // The notice is read first: an editor opened under it would lose its focus to it.
        if (QApplication::activeModalWidget()) {
            OvOfferNameAgain(view, std::move(find), typed);
            return;
        }
        const QModelIndex index = find();
        if (!index.isValid() || !view->isVisible())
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
    });
}
