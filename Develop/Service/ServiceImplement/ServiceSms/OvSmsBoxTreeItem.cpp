/*
 * Keeps a node's text and number, a pointer back to its parent and the list of children it owns.
 * Deleting a node deletes its whole subtree.
 */
#include "OvSmsBoxTreeItem.h"

OvSmsBoxTreeItem::OvSmsBoxTreeItem(const SmsBoxItem &item, OvSmsBoxTreeItem *parent)
    : m_Text(item.first), m_Id(item.second), m_Parent(parent)
{
}

OvSmsBoxTreeItem::~OvSmsBoxTreeItem()
{
    qDeleteAll(m_Children);
}

int OvSmsBoxTreeItem::childNumber() const
{
    // The cast only satisfies indexOf, which wants the list's pointer type; nothing is changed.
    return m_Parent ? int(m_Parent->m_Children.indexOf(const_cast<OvSmsBoxTreeItem *>(this))) : 0;
}

bool OvSmsBoxTreeItem::setData(QString text, int id)
{
    m_Text = std::move(text);
    m_Id = id;
    return true;
}

bool OvSmsBoxTreeItem::insertChildren(int position, int count, int)
{
    if (position < 0 || position > m_Children.size())
        return false;
    for (int i = 0; i < count; ++i)
        m_Children.insert(position, new OvSmsBoxTreeItem(SmsBoxItem(QString(), -1), this));
    return true;
}

bool OvSmsBoxTreeItem::removeChildren(int position, int count)
{
    if (position < 0 || count < 0 || position + count > m_Children.size())
        return false;
    for (int i = 0; i < count; ++i)
        delete m_Children.takeAt(position);
    return true;
}

void OvSmsBoxTreeItem::ClearChildren()
{
    qDeleteAll(m_Children);
    m_Children.clear();
}
