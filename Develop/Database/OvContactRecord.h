/*
 * Holds the columns of a contact in memory as a plain value, without touching the database or the
 * disk. OvContactsDbAccessor fills one from a table row and reads the getters to store it, so a
 * setter has no lasting effect until the record is inserted or updated. The ID is kept in the base
 * class.
 */
#pragma once
// One contact: a local (PC) contact or the copy of a SIM phonebook entry.
#include "OvDbItemBase.h"
#include "OvDbRecordTypes.h"

#include <QString>

class OvContactRecord : public OvDbItemBase {
public:
    // Gives the same column values as ClearStatus, through the member initializers below; a
    // changed default has to be changed in both places.
    OvContactRecord() = default;
    // The parameters follow the PhoneBook columns from ID to Location. Many neighbours are plain
    // QString, so two swapped arguments compile without a warning.
    OvContactRecord(int id, unsigned int physicalIndex, int groupId, QString name, QString secondName,
                    QString company, QString duty, QString email, QString email2, QString qq, QString msn,
                    QString notes, QString url, QString phoneNumber, QString homeNumber, QString officeNumber,
                    QString homeAddress, QString workAddress, int pictureId, QString headPortraitPath,
                    QString soundFilePath, int location);
    // The name, the three numbers and the e-mail address of an exchanged contact.
    explicit OvContactRecord(_OUTLOOK_RECORD record);

    // Resets every column but the ID.
    void ClearStatus();

    unsigned int getPhysicalIndex() const { return m_PhysicalIndex; }
    int getGroupId() const { return m_GroupId; }
    // Text getters return a QString by value; it shares its data with the member until one of them
    // is changed, so the copy is cheap.
    QString getContactName() const { return m_ContactName; }
    QString getSecondName() const { return m_SecondName; }
    QString getCompany() const { return m_Company; }
    QString getDuty() const { return m_Duty; }
    QString getEmail() const { return m_Email; }
    QString getEmail2() const { return m_Email2; }
    QString getQQ() const { return m_QQ; }
    QString getMSN() const { return m_MSN; }
    QString getNotes() const { return m_Notes; }
    QString getUrl() const { return m_Url; }
    QString getPhoneNumber() const { return m_PhoneNumber; }
    QString getHomeNumber() const { return m_HomeNumber; }
    QString getOfficeNumber() const { return m_OfficeNumber; }
    QString getHomeAddress() const { return m_HomeAddress; }
    QString getWorkAddress() const { return m_WorkAddress; }
    // After InsertItem or UpdateItem of OvContactsDbAccessor this is the generated name in the
    // user-data directory, no longer the path that was set. The same holds for the sound path.
    QString getHeadPortraitPath() const { return m_HeadPortraitPath; }
    QString getSoundFilePath() const { return m_SoundFilePath; }
    int getPictureID() const { return m_PictureID; }
    int getLocation() const { return m_Location; }

    void setPhysicalIndex(unsigned int value) { m_PhysicalIndex = value; }
    void setGroupId(int value) { m_GroupId = value; }
    // Text setters take their argument by value and move it in, so a temporary is stored without
    // copying its characters.
    void setContactName(QString value) { m_ContactName = std::move(value); }
    void setSecondName(QString value) { m_SecondName = std::move(value); }
    void setCompany(QString value) { m_Company = std::move(value); }
    void setDuty(QString value) { m_Duty = std::move(value); }
    void setEmail(QString value) { m_Email = std::move(value); }
    void setEmail2(QString value) { m_Email2 = std::move(value); }
    void setQQ(QString value) { m_QQ = std::move(value); }
    void setMSN(QString value) { m_MSN = std::move(value); }
    void setNotes(QString value) { m_Notes = std::move(value); }
    void setUrl(QString value) { m_Url = std::move(value); }
    void setPhoneNumber(QString value) { m_PhoneNumber = std::move(value); }
    void setHomeNumber(QString value) { m_HomeNumber = std::move(value); }
    void setOfficeNumber(QString value) { m_OfficeNumber = std::move(value); }
    void setHomeAddress(QString value) { m_HomeAddress = std::move(value); }
    void setWorkAddress(QString value) { m_WorkAddress = std::move(value); }
    // Only the string changes; no file is copied or removed. InsertItem and UpdateItem keep just
    // its suffix, while UpdateItemAsNamed stores it unchanged.
    void setHeadPortraitPath(QString value) { m_HeadPortraitPath = std::move(value); }
    void setSoundFilePath(QString value) { m_SoundFilePath = std::move(value); }
    void setPictureID(int value) { m_PictureID = value; }
    void setLocation(int value) { m_Location = value; }

private:
    // The class is declared relocatable below, so a new member must survive being moved as raw
    // bytes; one holding a pointer into its own object would not.
    unsigned int m_PhysicalIndex = 0;
    int m_GroupId = -1;
    QString m_ContactName;
    QString m_SecondName;
    QString m_Company;
    QString m_Duty;
    QString m_Email;
    QString m_Email2;
    QString m_QQ;
    QString m_MSN;
    QString m_Notes;
    QString m_Url;
    QString m_PhoneNumber;
    QString m_HomeNumber;
    QString m_OfficeNumber;
    QString m_HomeAddress;
    QString m_WorkAddress;
    QString m_HeadPortraitPath;
    QString m_SoundFilePath;
    int m_PictureID = 0;
    int m_Location = -1;
};
// Only implicitly shared members: lists of records move their rows as memory, so a row
// put into or taken out of a list of 100,000 costs no per-row moves.
Q_DECLARE_TYPEINFO(OvContactRecord, Q_RELOCATABLE_TYPE);
