#pragma once
// Rows put into a long sorted list in place. The rows' type is relocatable (only
// implicitly shared members): the rows after each new one move up as one block of
// memory, and the list grows at its end only, so a list of 100,000 rows takes a few
// new ones without moving or copying its rows one by one.
#include <QList>
#include <QtGlobal>

#include <cstring>
#include <new>
#include <utility>

namespace OvSortedRows {

// Puts fresh[j] before the row now at places[j]; `places` ascend (equal places keep
// the fresh rows' order). A place equal to the list's size appends.
template <typename T>
void Insert(QList<T> &list, const QList<qsizetype> &places, QList<T> &&fresh)
{
    static_assert(QTypeInfo<T>::isRelocatable, "rows are moved as memory");
    Q_ASSERT(places.size() == fresh.size());
    const qsizetype count = list.size();
    const qsizetype added = fresh.size();
    if (added == 0)
        return;
    list.resize(count + added);
    T *rows = list.data();
    for (qsizetype i = count; i < count + added; ++i)
        rows[i].~T(); // the new tail is raw memory the block moves below fill
    qsizetype end = count;
    for (qsizetype j = added - 1; j >= 0; --j) {
        const qsizetype place = places.at(j);
        Q_ASSERT(place >= 0 && place <= end);
        std::memmove(static_cast<void *>(rows + place + j + 1), static_cast<const void *>(rows + place),
                     size_t(end - place) * sizeof(T));
        new (rows + place + j) T(std::move(fresh[j]));
        end = place;
    }
}

} // namespace OvSortedRows
