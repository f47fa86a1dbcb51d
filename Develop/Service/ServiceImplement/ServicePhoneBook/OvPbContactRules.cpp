/*
 * Turns contacts into export fields and back, and fits them to a SIM book whose fields may be
 * short or absent. lineOf and contactOfLine share one fixed field order, escaping on the way out
 * and unescaping on the way in. trimmedForSim cuts texts and simEntriesOf splits numbers over
 * entries; neither calls the other. The functions return new values and keep no state.
 */
#include "OvPbContactRules.h"

#include "OvDbText.h"

namespace OvPbContactRules {

QString filterName(QString name)
{
    name.replace(QLatin1Char(';'), QLatin1Char('.'));
    name.replace(QLatin1Char('<'), QLatin1Char('{'));
    name.replace(QLatin1Char('>'), QLatin1Char('}'));
    return name;
}

QStringList lineOf(const OvContactRecord &c, const QString &groupName)
{
    // The position is the format: contactOfLine reads by the same indexes, so a change of order or
    // count must be made in both and in kLineFieldCount.
    const QStringList texts = {c.getContactName(), c.getPhoneNumber(), c.getHomeNumber(), c.getOfficeNumber(),
                               c.getEmail(),       groupName,          QString(),         QString(),
                               c.getSecondName(),  c.getCompany(),     c.getDuty(),       c.getEmail2(),
                               c.getQQ(),          c.getMSN(),         c.getNotes(),      c.getUrl(),
                               c.getHomeAddress(), c.getWorkAddress(), QString()};
    QStringList fields;
    fields.reserve(texts.size());
    for (const QString &text : texts)
        fields << OvDbText::EscapeLineField(text);
    return fields;
}

OvContactRecord contactOfLine(const QStringList &line)
{
    OvContactRecord c;
    // Any other field count gives a default contact, which keeps the fixed indexes up to f[18]
    // within the list.
    if (line.size() != kLineFieldCount)
        return c;
    QStringList f;
    for (const QString &field : line)
        f << OvDbText::UnescapeLineField(field);
    c.setContactName(filterName(f[0]));
    c.setPhoneNumber(f[1]);
    c.setHomeNumber(f[2]);
    c.setOfficeNumber(f[3]);
    c.setEmail(f[4]);
    c.setGroupId(f[5].toInt());
    c.setLocation(f[6].toInt());
    c.setPhysicalIndex(f[7].toUInt());
    c.setSecondName(filterName(f[8]));
    c.setCompany(f[9]);
    c.setDuty(f[10]);
    c.setEmail2(f[11]);
    c.setQQ(f[12]);
    c.setMSN(f[13]);
    c.setNotes(f[14]);
    c.setUrl(f[15]);
    c.setHomeAddress(f[16]);
    c.setWorkAddress(f[17]);
    c.setPictureID(f[18].toInt());
    return c;
}

QString trimmedTextInSim(QString text, int limit, const CodedLength &length)
{
    // Measured anew after each cut, as coded length need not follow the character count; empty
    // text ends the loop.
    while (!text.isEmpty() && limit > 0 && length(text) > limit)
        text.chop(1);
    return text;
}

namespace {

// Numbers are measured by their characters.
QString trimmedNumber(const QString &number, int limit)
{
    return limit > 0 && number.size() > limit ? number.left(limit) : number;
}

} // namespace

OvContactRecord trimmedForSim(const OvContactRecord &contact, const SimLimits &limits, const CodedLength &length)
{
    OvContactRecord out = contact;
    out.setContactName(trimmedTextInSim(contact.getContactName(), limits.name, length));
    out.setPhoneNumber(trimmedNumber(contact.getPhoneNumber(), limits.mobile));
    // With office 0 and mobile 20, a 25-character office number is cut to 20, since simEntriesOf
    // will put it in a phone number field.
    out.setOfficeNumber(trimmedNumber(contact.getOfficeNumber(), limits.office > 0 ? limits.office : limits.mobile));
    out.setHomeNumber(trimmedNumber(contact.getHomeNumber(), limits.home > 0 ? limits.home : limits.mobile));
    out.setEmail(trimmedTextInSim(contact.getEmail(), limits.email, length));
    return out;
}

QVector<OvContactRecord> simEntriesOf(const OvContactRecord &contact, const SimLimits &limits)
{
    const auto entry = [&contact](const QString &number) {
        OvContactRecord r;
        r.setLocation(0);
        r.setGroupId(-1);
        r.setContactName(contact.getContactName());
        r.setPhoneNumber(number);
        return r;
    };
    OvContactRecord main = entry(contact.getPhoneNumber());
    if (limits.office > 0)
        main.setOfficeNumber(contact.getOfficeNumber());
    if (limits.home > 0)
        main.setHomeNumber(contact.getHomeNumber());
    if (limits.email > 0)
        main.setEmail(contact.getEmail());
    // The main entry is there even without a phone number. With office 0 and home 20, a contact
    // with all three numbers gives two entries: phone and home together, then office as the phone
    // number of the second.
    QVector<OvContactRecord> out{main};
    if (limits.office <= 0 && !contact.getOfficeNumber().isEmpty())
        out << entry(contact.getOfficeNumber());
    if (limits.home <= 0 && !contact.getHomeNumber().isEmpty())
        out << entry(contact.getHomeNumber());
    return out;
}

} // namespace OvPbContactRules
