#pragma once
// One node of the store and group tree: a name and an ID, owning its children.
#include <QList>
#include <QString>
#include <QVariant>

struct PBGroupItem {
    QString name;
    int id = -1;
};

class OvContactGroupTreeItem {
public:
    OvContactGroupTreeItem(const PBGroupItem &item, OvContactGroupTreeItem *parent);
    ~OvContactGroupTreeItem();
    OvContactGroupTreeItem(const OvContactGroupTreeItem &) = delete;
    OvContactGroupTreeItem &operator=(const OvContactGroupTreeItem &) = delete;

    // Null outside the children.
    OvContactGroupTreeItem *child(int i) const;
    int childCount() const { return int(m_ChildItems.size()); }
    int columnCount() const { return 1; }
    OvContactGroupTreeItem *parent() const { return m_ParentItem; }
    int GetID() const { return m_Id; }
    // Position among the parent's children; 0 for the root.
    int childNumber() const;
    QVariant data(int column) const;
    bool setData(const QString &name, int id);
    // Nodes without name (ID -1) at position, position + 1, ...; false for a position
    // outside 0..childCount.
    bool insertChildren(int position, int count, int columns);
    bool removeChildren(int position, int count);
    void ClearChildren();
    bool insertColumns(int, int) { return true; }
    bool removeColumns(int, int) { return true; }
    // This node and every node below it.
    int GetGroupItemCount() const;

private:
    QList<OvContactGroupTreeItem *> m_ChildItems;
    QString m_Name;
    int m_Id;
    OvContactGroupTreeItem *m_ParentItem;
};
