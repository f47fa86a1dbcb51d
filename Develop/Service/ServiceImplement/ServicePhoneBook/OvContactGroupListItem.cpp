/*
 * Implements a tree node that deletes its children with itself, so deleting the root frees the
 * whole tree.
 */
#include "OvContactGroupListItem.h"

OvContactGroupListItem::OvContactGroupListItem(const QMap<QString, QVariant> &data, OvContactGroupListItem *parent)
    : m_ParentItem(parent), m_ItemData(data)
{
}

OvContactGroupListItem::~OvContactGroupListItem()
{
    qDeleteAll(m_ChildItems);
}

int OvContactGroupListItem::row() const
{
    return m_ParentItem ? int(m_ParentItem->m_ChildItems.indexOf(const_cast<OvContactGroupListItem *>(this))) : 0;
}

// Does not set the child's parent: a child built with another parent would look for its row() in
// the wrong list.
void OvContactGroupListItem::appendChild(OvContactGroupListItem *child)
{
    m_ChildItems.append(child);
}

bool OvContactGroupListItem::insertChild(int position, int count)
{
    if (position < 0 || position > m_ChildItems.size())
        return false;
    // Inserting 2 at position 1 into A, B gives A, new, new, B; a count of zero or less adds
    // nothing and still succeeds.
    for (int i = 0; i < count; ++i)
        m_ChildItems.insert(position + i, new OvContactGroupListItem({}, this));
    return true;
}

void OvContactGroupListItem::removeChild(int i)
{
    if (i >= 0 && i < m_ChildItems.size())
        m_ChildItems.removeAt(i);
}

QVariantList OvContactGroupListItem::getChildValue(const QString &key) const
{
    QVariantList values;
    for (const OvContactGroupListItem *child : m_ChildItems)
        values.append(child->m_ItemData.value(key));
    return values;
}

QVariantList OvContactGroupListItem::getCheckdChildValue(const QString &key) const
{
    QVariantList values;
    for (const OvContactGroupListItem *child : m_ChildItems) {
        if (child->m_Checked)
            values.append(child->m_ItemData.value(key));
    }
    return values;
}
