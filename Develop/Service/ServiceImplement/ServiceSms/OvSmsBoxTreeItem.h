#pragma once
// One node of the SMS box tree: a box name and its SMS_BOX_TYPE (-1 for the root),
// owning its children.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

using SmsBoxItem = QPair<QString, int>;

class OvSmsBoxTreeItem {
public:
    OvSmsBoxTreeItem(const SmsBoxItem &item, OvSmsBoxTreeItem *parent);
    ~OvSmsBoxTreeItem();
    OvSmsBoxTreeItem(const OvSmsBoxTreeItem &) = delete;
    OvSmsBoxTreeItem &operator=(const OvSmsBoxTreeItem &) = delete;

    OvSmsBoxTreeItem *child(int row) const { return m_Children.value(row); }
    int childCount() const { return int(m_Children.size()); }
    int columnCount() const { return 1; }
    // This item's row under its parent; 0 for the root.
    int childNumber() const;
    OvSmsBoxTreeItem *parent() const { return m_Parent; }
    QVariant data() const { return m_Text; }
    int GetID() const { return m_Id; }

    bool setData(QString text, int id);
    // Inserts `count` empty items at `position`; false outside 0 to childCount().
    bool insertChildren(int position, int count, int columns);
    // False (nothing removed) when the range does not lie within the children.
    bool removeChildren(int position, int count);
    void ClearChildren();

private:
    QString m_Text;
    int m_Id = -1;
    OvSmsBoxTreeItem *m_Parent = nullptr;
    QList<OvSmsBoxTreeItem *> m_Children;
};
