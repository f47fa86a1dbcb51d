/*
 * Builds contact records from separate values or from a fixed-size exchange record, whose
 * character arrays are first turned into QString, and resets a record while keeping its ID.
 */
#include "OvContactRecord.h"

#include <cwchar>

namespace {

// A fixed field of the exchange record, read up to its terminator or its end.
QString NarrowField(const char (&field)[256])
{
    return QString::fromUtf8(field, qsizetype(::strnlen(field, sizeof field)));
}

QString WideField(const wchar_t (&field)[256])
{
    // wcsnlen counts characters, not bytes, so the limit is 256; sizeof would give a multiple of
    // that and allow reading past the array.
    return QString::fromWCharArray(field, qsizetype(::wcsnlen(field, 256)));
}

} // namespace

OvContactRecord::OvContactRecord(int id, unsigned int physicalIndex, int groupId, QString name, QString secondName,
                                 QString company, QString duty, QString email, QString email2, QString qq,
                                 QString msn, QString notes, QString url, QString phoneNumber, QString homeNumber,
                                 QString officeNumber, QString homeAddress, QString workAddress, int pictureId,
                                 QString headPortraitPath, QString soundFilePath, int location)
    : m_PhysicalIndex(physicalIndex), m_GroupId(groupId), m_ContactName(std::move(name)),
      m_SecondName(std::move(secondName)), m_Company(std::move(company)), m_Duty(std::move(duty)),
      m_Email(std::move(email)), m_Email2(std::move(email2)), m_QQ(std::move(qq)), m_MSN(std::move(msn)),
      m_Notes(std::move(notes)), m_Url(std::move(url)), m_PhoneNumber(std::move(phoneNumber)),
      m_HomeNumber(std::move(homeNumber)), m_OfficeNumber(std::move(officeNumber)),
      m_HomeAddress(std::move(homeAddress)), m_WorkAddress(std::move(workAddress)),
      m_HeadPortraitPath(std::move(headPortraitPath)), m_SoundFilePath(std::move(soundFilePath)),
      m_PictureID(pictureId), m_Location(location)
{
    // The ID lives in the base class, so it is set in the body rather than in the initializer
    // list.
    setID(id);
}

OvContactRecord::OvContactRecord(_OUTLOOK_RECORD record)
{
    // Columns the exchange record does not supply keep these reset values: empty texts, group and
    // location -1, picture 0.
    ClearStatus();
    m_ContactName = WideField(record.name);
    m_PhoneNumber = NarrowField(record.mobileNumber);
    m_HomeNumber = NarrowField(record.homeNumber);
    m_OfficeNumber = NarrowField(record.officeNumber);
    m_Email = NarrowField(record.email);
}

void OvContactRecord::ClearStatus()
{
    // The assignment below replaces the base part as well, so the ID travels through the temporary
    // and comes back with it.
    const int id = m_ID;
    *this = OvContactRecord(id, 0, -1, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0, {}, {}, -1);
}
