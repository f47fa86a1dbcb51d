#pragma once
// One contact group: its name and a memo ("1" marks a preset group when inserted).
#include "OvDbItemBase.h"

#include <QString>

class OvGroupRecord : public OvDbItemBase {
public:
    OvGroupRecord() = default;
    OvGroupRecord(int id, QString name, QString memo) : m_GroupName(std::move(name)), m_GroupMemo(std::move(memo))
    {
        setID(id);
    }

    QString getGroupName() const { return m_GroupName; }
    QString getGroupMemo() const { return m_GroupMemo; }
    void setGroupName(QString value) { m_GroupName = std::move(value); }
    void setGroupMemo(QString value) { m_GroupMemo = std::move(value); }

private:
    QString m_GroupName;
    QString m_GroupMemo;
};
