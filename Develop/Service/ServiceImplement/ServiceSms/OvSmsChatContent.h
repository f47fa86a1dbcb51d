#pragma once
// The conversation list's rows, built from the chat messages of the store: a value
// made on any thread (it reads nothing but its arguments), which the list model takes
// whole. One row per correspondent (numbers matched on their last `matchLength`
// characters), one per group send, one per message without a number; a row shows the
// first message of its session in the order given (the service passes newest first).
#include "OvSmsEntity.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct OvSmsChatListItem {
    QMap<QString, QVariant> m_Info;
    bool m_Unread = false;
    bool m_Checked = false;
};

struct IndexCount {
    int m_Row = -1;
    QVariantList m_Ids;
    QStringList m_Names;
    int m_SendFailed = 0;
};

// How the rows are made: the length numbers are matched on, and whether the rows are
// sorted by the field asked (PublicConfig SmsChatNeedSort) or kept in the given order.
struct OvSmsChatRules {
    int matchLength = 8;
    bool needSort = false;
};

struct OvSmsChatContent {
    QList<OvSmsChatListItem> rows;
    QSet<QString> unreadNumbers;                // the numbers of the unread messages
    QHash<QString, IndexCount> groupSessions;   // by group-send id
    QHash<QString, IndexCount> numberSessions;  // by the conversation's number
    QHash<QString, QString> sessionKeys;        // number -> its conversation's number
    QHash<QString, QStringList> keysByTail;     // the conversations' numbers by their tail

    // The rows of `entities`; a row is unread when one of its numbers is among
    // `unreadNumbers`. Sorted by the field (3 time, 4 name) only when the rules ask.
    static OvSmsChatContent Build(const QList<OvSmsEntity> &entities, QSet<QString> unreadNumbers,
                                  SmsInfo sortField, bool descending, const OvSmsChatRules &rules);
};

// The numbers of the unread messages among `rows`.
QSet<QString> OvSmsChatUnreadNumbers(const QList<OvSmsEntity> &rows);

// The part of a number conversations are matched on (empty: none, a row of its own).
QString OvSmsChatNumberMatch(const QString &number, int matchLength);
// The name a message shows in a conversation: its contact's, else its number.
QString OvSmsChatNameOf(const OvSmsEntity &entity);
// Sorts the rows by time (3) or name (4), stably; other fields leave them.
void OvSmsChatSort(QList<OvSmsChatListItem> &rows, SmsInfo field, bool descending);
