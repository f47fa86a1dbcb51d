/*
 * Builds and tears down a tree in which each node owns its children through raw pointers and knows
 * its parent through a plain back pointer. Deleting a node deletes the branch below it but does
 * not take the node out of its parent's list, so a branch is removed through the parent, with
 * removeChildren or ClearChildren.
 */
#include "OvContactGroupTreeItem.h"

OvContactGroupTreeItem::OvContactGroupTreeItem(const PBGroupItem &item, OvContactGroupTreeItem *parent)
    : m_Name(item.name), m_Id(item.id), m_ParentItem(parent)
{
}

OvContactGroupTreeItem::~OvContactGroupTreeItem()
{
    qDeleteAll(m_ChildItems);
}

OvContactGroupTreeItem *OvContactGroupTreeItem::child(int i) const
{
    return i >= 0 && i < m_ChildItems.size() ? m_ChildItems.at(i) : nullptr;
}

int OvContactGroupTreeItem::childNumber() const
{
    return m_ParentItem ? int(m_ParentItem->m_ChildItems.indexOf(const_cast<OvContactGroupTreeItem *>(this))) : 0;
}

QVariant OvContactGroupTreeItem::data(int) const
{
    return m_Name;
}

bool OvContactGroupTreeItem::setData(const QString &name, int id)
{
    m_Name = name;
    m_Id = id;
    return true;
}

bool OvContactGroupTreeItem::insertChildren(int position, int count, int)
{
    if (position < 0 || position > m_ChildItems.size())
        return false;
    for (int i = 0; i < count; ++i)
        m_ChildItems.insert(position + i, new OvContactGroupTreeItem(PBGroupItem{}, this));
    return true;
}

bool OvContactGroupTreeItem::removeChildren(int position, int count)
{
    // A range that runs past the end is refused whole: false means nothing was deleted.
    if (position < 0 || count < 0 || position + count > m_ChildItems.size())
        return false;
    // takeAt closes the gap, so the next child to delete is again at the same position.
    for (int i = 0; i < count; ++i)
        delete m_ChildItems.takeAt(position);
    return true;
}

void OvContactGroupTreeItem::ClearChildren()
{
    qDeleteAll(m_ChildItems);
    m_ChildItems.clear();
}

int OvContactGroupTreeItem::GetGroupItemCount() const
{
    int count = 1;
    for (const OvContactGroupTreeItem *child : m_ChildItems)
        count += child->GetGroupItemCount();
    return count;
}
