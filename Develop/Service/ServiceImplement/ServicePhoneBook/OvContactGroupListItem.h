#pragma once
// One node of the group list: a group (under the hidden root) or a contact (under its
// group), holding its display values and its tick, owning its children.
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class OvContactGroupListItem {
public:
    OvContactGroupListItem() = default;
    // Does not append itself to the parent: the caller does.
    OvContactGroupListItem(const QMap<QString, QVariant> &data, OvContactGroupListItem *parent);
    ~OvContactGroupListItem();
    OvContactGroupListItem(const OvContactGroupListItem &) = delete;
    OvContactGroupListItem &operator=(const OvContactGroupListItem &) = delete;

    // i must be a valid position.
    OvContactGroupListItem *child(int i) const { return m_ChildItems.at(i); }
    OvContactGroupListItem *parent() const { return m_ParentItem; }
    int childCount() const { return int(m_ChildItems.size()); }
    QVariant data() const { return m_ItemData; }
    const QMap<QString, QVariant> &info() const { return m_ItemData; }
    void setData(const QMap<QString, QVariant> &data) { m_ItemData = data; }
    bool isChecked() const { return m_Checked; }
    void setChecked(bool checked) { m_Checked = checked; }
    // Position among the parent's children; 0 for the root.
    int row() const;
    void appendChild(OvContactGroupListItem *child);
    bool insertChild(int position, int count);
    // Takes the child out without deleting it; the caller owns it afterwards.
    void removeChild(int i);
    QVariantList getChildValue(const QString &key) const;
    QVariantList getCheckdChildValue(const QString &key) const;

private:
    OvContactGroupListItem *m_ParentItem = nullptr;
    QMap<QString, QVariant> m_ItemData;
    bool m_Checked = false;
    QList<OvContactGroupListItem *> m_ChildItems;
};
