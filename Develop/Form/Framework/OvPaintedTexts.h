#pragma once
// The texts a row's painter draws, read from its painting instead of its model: a
// test looks at what is shown (which text, in a bold font or not).
#include <QModelIndex>
#include <QStringList>

class QAbstractItemView;

namespace OvPaintedTexts {

// Each text the view's delegate draws for the row, in drawing order; "*" in front of
// a text drawn bold.
QStringList ofRow(QAbstractItemView *view, const QModelIndex &index);

} // namespace OvPaintedTexts
