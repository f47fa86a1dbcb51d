/*
 * Turns a list of messages into the rows of a conversation list. Build passes each message to a
 * Builder, which gives it a row of its own or adds it to a session found by group id or by number.
 * A session remembers its row by index, so counts and group names are written after the last
 * message and before sorting, which moves the rows.
 */
#include "OvSmsChatContent.h"

#include "OvPhoneNumberMatch.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The rows and sessions of one build, with the rules it follows.
class Builder {
public:
    Builder(OvSmsChatContent &content, const OvSmsChatRules &rules) : m_Content(content), m_Rules(rules) {}

    void add(const OvSmsEntity &entity)
    {
        const uint groupId = entity.getSmsGroupSmsIdentification();
        // The match is empty for an empty number or a match length of 0 or less. Such a message
        // joins no session, so its count of 1 is set here and countSessions does not touch it.
        if (OvSmsChatNumberMatch(entity.getSmsNumber(), m_Rules.matchLength).isEmpty()) {
            OvSmsEntity alone = entity;
            alone.setGroupCount(1);
            m_Content.rows.append({alone.toSmsInfoMap(), unread(entity), false});
        } else if (groupId < 1) {
            addToSession(entity, m_Content.numberSessions, sessionKeyOf(entity.getSmsNumber()));
        } else {
            addToSession(entity, m_Content.groupSessions, QString::number(groupId));
        }
    }

    // Each session's row gets its count of messages, a group send the names of all its
    // correspondents.
    void countSessions(const QHash<QString, IndexCount> &sessions)
    {
        for (const IndexCount &session : sessions) {
            if (session.m_Row < 0 || session.m_Row >= m_Content.rows.size())
                continue;
            QMap<QString, QVariant> &info = m_Content.rows[session.m_Row].m_Info;
            info.insert(smsInfoKey(SmsInfo_GroupCount), int(session.m_Ids.size()));
            // Only group sends get the joined names; a number session keeps the name from its
            // first message.
            if (info.value(smsInfoKey(SmsInfo_GroupId)).toInt() > 0)
                info.insert(smsInfoKey(SmsInfo_Name), session.m_Names.join(QLatin1Char(',')));
        }
    }

private:
    bool unread(const OvSmsEntity &entity) const { return m_Content.unreadNumbers.contains(entity.getSmsNumber()); }

    void addToSession(const OvSmsEntity &entity, QHash<QString, IndexCount> &sessions, const QString &sessionKey)
    {
        auto it = sessions.find(sessionKey);
        if (it == sessions.end()) {
            IndexCount session;
            // Read before the append below, so it is the index the new row is about to get.
            session.m_Row = int(m_Content.rows.size());
            session.m_Ids.append(entity.getID());
            session.m_Names.append(OvSmsChatNameOf(entity));
            // The row shows the first message met, so the order of the input decides which message
            // stands for the session.
            m_Content.rows.append({entity.toSmsInfoMap(), unread(entity), false});
            it = sessions.insert(sessionKey, session);
        } else {
            it->m_Ids.append(entity.getID());
            const QString name = OvSmsChatNameOf(entity);
            if (!it->m_Names.contains(name))
                it->m_Names.append(name);
            // Unread when any of its messages is, whichever of its numbers that came from.
            if (unread(entity))
                m_Content.rows[it->m_Row].m_Unread = true;
        }
        if (entity.getSmsSendStatus() == SMS_SEND_FAILED)
            ++it->m_SendFailed;
    }

    // The conversation a number belongs to: the first number of it seen in this build.
    // Numbers longer than the match length join a conversation whose number reaches
    // the same subscriber (as the conversation's own messages are looked up); shorter
    // ones only their equals.
    QString sessionKeyOf(const QString &number)
    {
        // Each distinct number is resolved once; later messages from it reuse the same key.
        const auto known = m_Content.sessionKeys.constFind(number);
        if (known != m_Content.sessionKeys.constEnd())
            return *known;
        QString key = number;
        if (number.size() > m_Rules.matchLength) {
            // The same subscriber ends in the same digits: only those are compared.
            QString digits;
            // Dropping signs and spaces keeps them from shifting the tail. With a match length of
            // 7, +12025550123 and 202-555-0123 both give 5550123, and sameSubscriber then decides
            // whether they share a conversation.
            for (const QChar c : number)
                if (c.isDigit())
                    digits.append(c);
            QStringList &alike = m_Content.keysByTail[digits.right(m_Rules.matchLength)];
            for (const QString &other : std::as_const(alike))
                if (OvPhoneNumberMatch::sameSubscriber(other, number)) {
                    key = other;
                    break;
                }
            // Only a number that opens a conversation is listed, so later numbers are compared
            // with the conversation's key and not with others that joined it.
            if (key == number)
                alike.append(number);
        }
        m_Content.sessionKeys.insert(number, key);
        return key;
    }

    OvSmsChatContent &m_Content;
    const OvSmsChatRules m_Rules;
};

} // namespace

OvSmsChatContent OvSmsChatContent::Build(const QList<OvSmsEntity> &entities, QSet<QString> unreadNumbers,
                                         SmsInfo sortField, bool descending, const OvSmsChatRules &rules)
{
    OvSmsChatContent content;
    // Must be set before the first add, because each row's unread mark is looked up in this set.
    content.unreadNumbers = std::move(unreadNumbers);
    Builder builder(content, rules);
    for (const OvSmsEntity &entity : entities)
        builder.add(entity);
    builder.countSessions(content.groupSessions);
    builder.countSessions(content.numberSessions);
    if (rules.needSort)
        OvSmsChatSort(content.rows, sortField, descending);
    return content;
}

QSet<QString> OvSmsChatUnreadNumbers(const QList<OvSmsEntity> &rows)
{
    QSet<QString> numbers;
    for (const OvSmsEntity &row : rows)
        if (row.getExtendBoxType() == SMS_EXTEND_UNREAD)
            numbers.insert(row.getSmsNumber());
    return numbers;
}

// With a length of 7, 2025550123 gives 5550123, while a number of 7 characters or fewer comes back
// whole. A length of 0 or less gives an empty text, which makes add keep every message apart.
QString OvSmsChatNumberMatch(const QString &number, int matchLength)
{
    if (matchLength <= 0)
        return QString();
    return number.size() > matchLength ? number.right(matchLength) : number;
}

QString OvSmsChatNameOf(const OvSmsEntity &entity)
{
    const QString name = entity.getName();
    return name.isEmpty() ? entity.getSmsNumber() : name;
}

// Rows that compare equal keep their order, and a field other than time or name leaves the list as
// it is. Descending swaps the comparison instead of negating it, since a negated one would be true
// for equal rows and break the ordering std::stable_sort requires.
void OvSmsChatSort(QList<OvSmsChatListItem> &rows, SmsInfo field, bool descending)
{
    if (field == SmsInfo_Time) {
        std::stable_sort(rows.begin(), rows.end(), [&](const OvSmsChatListItem &a, const OvSmsChatListItem &b) {
            const QDateTime ta = a.m_Info.value(smsInfoKey(SmsInfo_Time)).toDateTime();
            const QDateTime tb = b.m_Info.value(smsInfoKey(SmsInfo_Time)).toDateTime();
            return descending ? tb < ta : ta < tb;
        });
    } else if (field == SmsInfo_Name) {
        std::stable_sort(rows.begin(), rows.end(), [&](const OvSmsChatListItem &a, const OvSmsChatListItem &b) {
            const int c = QString::compare(a.m_Info.value(smsInfoKey(SmsInfo_Name)).toString(),
                                           b.m_Info.value(smsInfoKey(SmsInfo_Name)).toString(), Qt::CaseInsensitive);
            return descending ? c > 0 : c < 0;
        });
    }
}
