/*
 * Holds one shortcut in memory while it travels between its users and the table accessor. Setters
 * change this object alone; the row follows when the record is passed to the accessor's insert or
 * update.
 */
#pragma once
// One USSD shortcut: its name, the three pieces of its code, a description, whether
// the user may edit and delete it (presets: neither) and its group.
#include "OvDbItemBase.h"

#include <QString>

class OvUssdRecord : public OvDbItemBase {
public:
    OvUssdRecord() = default;
    // The strings come by value and are moved into the members. The ID is not among the
    // parameters: whoever builds a record from a row calls setID afterwards.
    OvUssdRecord(QString codeName, QString codeHead, QString codeBody, QString codeTail, QString codeInfo,
                 bool editStatus, bool deleteStatus, int groupId)
        : m_CodeName(std::move(codeName)), m_CodeHead(std::move(codeHead)), m_CodeBody(std::move(codeBody)),
          m_CodeTail(std::move(codeTail)), m_CodeInfo(std::move(codeInfo)), m_EditStatus(editStatus),
          m_DeleteStatus(deleteStatus), m_GroupId(groupId)
    {
    }

    // Assigning a fresh record resets the base part as well, and leaves both flags true, not
    // false.
    void Clear() override { *this = OvUssdRecord(); }

    QString getCodeName() const { return m_CodeName; }
    QString getCodeHead() const { return m_CodeHead; }
    QString getCodeBody() const { return m_CodeBody; }
    QString getCodeTail() const { return m_CodeTail; }
    QString getCodeInfo() const { return m_CodeInfo; }
    bool getEditStatus() const { return m_EditStatus; }
    bool getDeleteStatus() const { return m_DeleteStatus; }
    int getGroupId() const { return m_GroupId; }

    void setCodeName(QString value) { m_CodeName = std::move(value); }
    void setCodeHead(QString value) { m_CodeHead = std::move(value); }
    void setCodeBody(QString value) { m_CodeBody = std::move(value); }
    void setCodeTail(QString value) { m_CodeTail = std::move(value); }
    void setCodeInfo(QString value) { m_CodeInfo = std::move(value); }
    void setEditStatus(bool value) { m_EditStatus = value; }
    void setDeleteStatus(bool value) { m_DeleteStatus = value; }
    void setGroupId(int value) { m_GroupId = value; }

private:
    QString m_CodeName;
    QString m_CodeHead;
    QString m_CodeBody;
    QString m_CodeTail;
    QString m_CodeInfo;
    bool m_EditStatus = true;
    // A record left at this default is stored as deletable, so DeleteUndefaultUSSD removes it and
    // DeleteDefaultUSSD leaves it.
    bool m_DeleteStatus = true;
    int m_GroupId = 0;
};
