#pragma once
// Keeps the last line written under each key so a poll that finds the same value
// again writes nothing: the first line of each value stays in the log, repeats don't.
#include <QHash>
#include <QString>

class OvChangedLines {
public:
    // True (and remembered) when the line differs from the last one under the key.
    bool changed(const QString &key, const QString &line)
    {
        auto it = m_Last.find(key);
        if (it != m_Last.end() && *it == line)
            return false;
        m_Last.insert(key, line);
        return true;
    }
    // After a device change every value is new again.
    void forget() { m_Last.clear(); }

private:
    QHash<QString, QString> m_Last;
};
