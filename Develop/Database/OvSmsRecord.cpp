/*
 * Keeps the fields of one short message and converts them to a list of export texts and back. A
 * record starts either stamped with the current time or, through the Unstamped constructor, with
 * no valid time until a setter gives one. The column names, the writer and the reader share one
 * field order by position only. A field added or moved in one of them must therefore change in all
 * three, together with the default of m_ColumnCount.
 */
#include "OvSmsRecord.h"

#include "OvDbText.h"

namespace {

// Base-10 in the signed 32-bit range; anything else reads as 0.
int ExportNumber(const QString &text)
{
    // toInt also clears ok on overflow, so "2147483648" gives 0 just as "12a" and empty text do.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

// Inside a constructor the call reaches this class's own Clear, even for a derived record.
OvSmsRecord::OvSmsRecord()
{
    Clear();
    m_ColumnCount = int(getColumnNameList().size());
}

// The initializers in the class do the work here; m_SmsTime stays invalid and m_ColumnCount is 15.
OvSmsRecord::OvSmsRecord(Unstamped) {}

void OvSmsRecord::Clear()
{
    // The count describes the layout, not the message, and fromStringList checks against it, so it
    // outlives the clearing.
    const int columns = m_ColumnCount;
    m_ComplexIndex = QString();
    m_SmsNumber = QString();
    m_SmsTime = QDateTime::currentDateTime();
    m_Content = QString();
    m_ExtendBoxType = SMS_EXTEND_TYPE(0);
    m_Location = LOCATION_NONE;
    m_ConcatRefIndex = 0;
    m_ConcatTotalCount = 1;
    m_ConcatReceivedCount = 1;
    m_SmsSendStatus = SMS_SEND_FAILED;
    m_ReservedDataForSdk = QString();
    m_ReplaceType = 0;
    m_BasicLanguage = SmsNationalLanguage(0);
    m_ApplicationPortAddress = 0;
    m_SmsGroupSmsIdentification = 0;
    m_ColumnCount = columns;
    OvDbItemBase::Clear();
}

// These are the export's names, not the table's: "Time" here is SmsTime there.
QStringList OvSmsRecord::getColumnNameList()
{
    return {QStringLiteral("ComplexIndex"),      QStringLiteral("SmsNumber"),
            QStringLiteral("Time"),              QStringLiteral("Content"),
            QStringLiteral("ExtendBoxType"),     QStringLiteral("Location"),
            QStringLiteral("ConcatRefIndex"),    QStringLiteral("ConcatTotalCount"),
            QStringLiteral("ConcatReceivedCount"), QStringLiteral("SentFailedFlag"),
            QStringLiteral("ReservedDataForSdk"), QStringLiteral("ReplaceType"),
            QStringLiteral("BasicLanguage"),     QStringLiteral("ApplicationPortAddress"),
            QStringLiteral("SmsGroupSmsIdentification")};
}

// Enums are written as their numbers. The text date ends at the second, so milliseconds are lost
// on the way.
QStringList OvSmsRecord::toStringList() const
{
    using OvDbText::EscapeLineField;
    return {EscapeLineField(m_ComplexIndex),
            EscapeLineField(m_SmsNumber),
            m_SmsTime.toString(Qt::TextDate),
            EscapeLineField(m_Content),
            QString::number(int(m_ExtendBoxType)),
            QString::number(int(m_Location)),
            QString::number(m_ConcatRefIndex),
            QString::number(m_ConcatTotalCount),
            QString::number(m_ConcatReceivedCount),
            QString::number(int(m_SmsSendStatus)),
            EscapeLineField(m_ReservedDataForSdk),
            QString::number(m_ReplaceType),
            QString::number(int(m_BasicLanguage)),
            QString::number(m_ApplicationPortAddress),
            QString::number(m_SmsGroupSmsIdentification)};
}

bool OvSmsRecord::fromStringList(const QStringList &fields)
{
    // Checked before anything is assigned, which keeps the record whole on failure and every at()
    // below in range.
    if (fields.size() != m_ColumnCount)
        return false;
    using OvDbText::UnescapeLineField;
    m_ComplexIndex = UnescapeLineField(fields.at(0));
    m_SmsNumber = UnescapeLineField(fields.at(1));
    // Unreadable text gives an invalid time, and the line is still accepted. The enum casts below
    // take any number unchecked.
    m_SmsTime = QDateTime::fromString(fields.at(2), Qt::TextDate);
    m_Content = UnescapeLineField(fields.at(3));
    m_ExtendBoxType = SMS_EXTEND_TYPE(ExportNumber(fields.at(4)));
    m_Location = LOCATION_TYPE(ExportNumber(fields.at(5)));
    m_ConcatRefIndex = ExportNumber(fields.at(6));
    m_ConcatTotalCount = ExportNumber(fields.at(7));
    m_ConcatReceivedCount = ExportNumber(fields.at(8));
    m_SmsSendStatus = SmsSendStatus(ExportNumber(fields.at(9)));
    m_ReservedDataForSdk = UnescapeLineField(fields.at(10));
    m_ReplaceType = unsigned(ExportNumber(fields.at(11)));
    m_BasicLanguage = SmsNationalLanguage(ExportNumber(fields.at(12)));
    m_ApplicationPortAddress = unsigned(ExportNumber(fields.at(13)));
    m_SmsGroupSmsIdentification = unsigned(ExportNumber(fields.at(14)));
    return true;
}
