/*
 * Classifies a message, converts it to and from the adapter's records, and lays it out as the
 * field map the views read. Classification goes through the basic type that OvSmsTool derives from
 * the stored extended type, so that type must be set before isSendSms, isDraftSms or isChatSms is
 * asked. The map keys come from one shared table, used both for filling the maps and by smsInfoKey
 * for reading them.
 */
#include "OvSmsEntity.h"

#include "OvSmsTool.h"

#include <array>

namespace {

// Built once on first use, which C++ makes thread-safe for a local static. The maps then share
// these strings rather than format twelve numbers for each message.
const std::array<QString, 12> &infoKeys()
{
    static const std::array<QString, 12> keys = [] {
        std::array<QString, 12> k;
        for (int i = 0; i < 12; ++i)
            k[size_t(i)] = QString::number(i);
        return k;
    }();
    return keys;
}

QString fromWide(const std::wstring &text)
{
    return QString::fromStdWString(text);
}

} // namespace

// The range test guards the table access; a value outside it, such as 12, still gets its decimal
// text, "12".
QString smsInfoKey(SmsInfo field)
{
    return field >= 0 && field < 12 ? infoKeys()[size_t(field)] : QString::number(field);
}

void OvSmsEntity::Clear()
{
    OvSmsRecord::Clear();
    m_ShouldSave = true;
    m_GroupCount = 1;
}

// Unsent messages count as sends too, so a draft is on the sending side.
bool OvSmsEntity::isSendSms() const
{
    const SMS_BASIC_TYPE basic = OvSmsTool::extendType2BasicType(getExtendBoxType());
    return basic == SMS_BASIC_UNSENT || basic == SMS_BASIC_SENT;
}

bool OvSmsEntity::isDraftSms() const
{
    return OvSmsTool::extendType2BasicType(getExtendBoxType()) == SMS_BASIC_UNSENT;
}

bool OvSmsEntity::isChatSms() const
{
    if (getLocation() != LOCATION_PC)
        return false;
    const SMS_BASIC_TYPE basic = OvSmsTool::extendType2BasicType(getExtendBoxType());
    // This range relies on the numeric order of SMS_BASIC_TYPE: a value added between the two ends
    // would become a chat message.
    return basic >= SMS_BASIC_UNREAD && basic <= SMS_BASIC_SENT;
}

SMS_BOX_TYPE OvSmsEntity::getBoxType() const
{
    return OvSmsTool::getBoxFromExtendType(getExtendBoxType(), getLocation());
}

// Tests the stored name rather than getName(), since the number is searched anyway. An empty text
// matches every message.
bool OvSmsEntity::like(const QString &text) const
{
    return m_Name.contains(text, Qt::CaseInsensitive) || getSmsNumber().contains(text, Qt::CaseInsensitive) ||
           getContent().contains(text, Qt::CaseInsensitive);
}

// Carries only what the record has room for: the contact name, portrait, group count, row ID and
// send status stay behind.
KIV_RAX_SMS_INFO OvSmsEntity::toKivSmsInfo() const
{
    KIV_RAX_SMS_INFO info;
    bool ok = false;
    const uint index = getComplexIndex().toUInt(&ok, 10);
    // The index is stored as text: "17" becomes 17, while an empty or non-numeric text becomes 0.
    info.m_ComplexIndex = ok ? index : 0;
    info.m_Location = getLocation();
    info.m_Time = OvSmsTool::qDateTimeToKivRaxDateTime(getSmsTime());
    info.m_PartsReceived = getConcatReceivedCount();
    info.m_TotalParts = uint32_t(getConcatTotalCount());
    info.m_Reference = uint32_t(getConcatRefIndex());
    // The extended type is reduced to its basic type here, and fromKivSmsInfo can only derive an
    // extended type back from that.
    info.m_Status = uint32_t(OvSmsTool::extendType2BasicType(getExtendBoxType()));
    info.m_ReservedData = getReservedDataForSdk().toStdWString();
    info.m_Number = getSmsNumber().toStdWString();
    info.m_Content = getContent().toStdWString();
    info.m_ReplaceType = getReplaceType();
    info.m_Language = getBasicLanguage();
    info.m_Port = getApplicationPortAddress();
    info.m_ShouldSave = m_ShouldSave ? 1 : 0;
    return info;
}

void OvSmsEntity::fromKivSmsInfo(const KIV_RAX_SMS_INFO &info)
{
    setComplexIndex(QString::number(info.m_ComplexIndex));
    setLocation(LOCATION_TYPE(info.m_Location));
    setSmsTime(OvSmsTool::kivRaxDateTimeToQDateTime(info.m_Time));
    setConcatReceivedCount(info.m_PartsReceived);
    setConcatTotalCount(int(info.m_TotalParts));
    setConcatRefIndex(int(info.m_Reference));
    setExtendBoxType(OvSmsTool::basicType2ExtendType(SMS_BASIC_TYPE(info.m_Status)));
    setReservedDataForSdk(fromWide(info.m_ReservedData));
    setSmsNumber(fromWide(info.m_Number));
    setContent(fromWide(info.m_Content));
    setReplaceType(info.m_ReplaceType);
    setBasicLanguage(info.m_Language);
    setApplicationPortAddress(info.m_Port);
    m_ShouldSave = info.m_ShouldSave != 0;
    // Depends on the extended type set above, so it must stay after it. A received message is
    // marked as sent, which keeps it out of the failed counts; an outgoing one keeps the status it
    // already had.
    if (!isSendSms())
        setSmsSendStatus(SMS_SEND_SENT);
}

// Turns a delivery report into a message whose content is a flag: status classes 0 and 1 give "1",
// higher ones "0". Fields not set here keep their earlier values, so begin with a fresh or cleared
// entity.
void OvSmsEntity::fromKivSentReportInfo(const SMS_SEND_REPORT_INFO &report)
{
    setSmsNumber(fromWide(report.m_Number));
    setExtendBoxType(SMS_EXTEND_STATUS_REPORT);
    // Classes 2 (failed) and 3 (other completed states) are not deliveries.
    setContent(report.m_StatusClass > 1 ? QStringLiteral("0") : QStringLiteral("1"));
    setSmsTime(OvSmsTool::kivRaxDateTimeToQDateTime(report.m_Time));
    setLocation(LOCATION_PC);
    setSmsSendStatus(SMS_SEND_SENT);
}

// Both public maps come from here and differ only in the name passed in. The keys are text, so
// iterating the map visits "10" and "11" before "2"; look fields up by key instead of relying on
// order.
QMap<QString, QVariant> OvSmsEntity::infoMap(const QString &name) const
{
    const auto &k = infoKeys();
    QMap<QString, QVariant> map;
    map.insert(k[SmsInfo_Time], getSmsTime());
    map.insert(k[SmsInfo_Number], getSmsNumber());
    map.insert(k[SmsInfo_Portrait], m_PortraitPath);
    map.insert(k[SmsInfo_IsSend], isSendSms());
    map.insert(k[SmsInfo_Name], name);
    map.insert(k[SmsInfo_Content], getContent());
    map.insert(k[SmsInfo_ID], getID());
    map.insert(k[SmsInfo_IsDraft], isDraftSms());
    // The enums are stored as int so that readers can use toInt without the enum being known to
    // QVariant.
    map.insert(k[SmsInfo_ExtendType], int(getExtendBoxType()));
    map.insert(k[SmsInfo_SendStatus], int(getSmsSendStatus()));
    map.insert(k[SmsInfo_GroupCount], m_GroupCount);
    map.insert(k[SmsInfo_GroupId], getSmsGroupSmsIdentification());
    return map;
}

QMap<QString, QVariant> OvSmsEntity::toSmsInfoMap() const
{
    return infoMap(getName());
}

QMap<QString, QVariant> OvSmsEntity::toSmsInfoMapForRecordList() const
{
    return infoMap(m_Name);
}

namespace {

// Building from pointer and size forces a deep copy, where plain assignment would only share the
// buffer. Null is handled apart because that constructor would turn it into an empty, non-null
// string.
QString ownText(const QString &text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

} // namespace

OvSmsEntity OvSmsEntity::unshared() const
{
    // This copy still shares its text with the original until each string below is replaced. A
    // text field added to the entity or its record needs a line here too, or it stays shared
    // between threads.
    OvSmsEntity copy = *this;
    copy.setComplexIndex(ownText(getComplexIndex()));
    copy.setSmsNumber(ownText(getSmsNumber()));
    copy.setContent(ownText(getContent()));
    copy.setReservedDataForSdk(ownText(getReservedDataForSdk()));
    copy.m_Name = ownText(m_Name);
    copy.m_PortraitPath = ownText(m_PortraitPath);
    return copy;
}
