#pragma once
// Single items of an ini file, read and written by treating the file as text lines.
// Nothing is parsed into a table: every call reads the file anew.
#include <QString>
#include <QStringList>

class OvFunctionIni
{
public:
    explicit OvFunctionIni(const QString &path);
    virtual ~OvFunctionIni() = default;

    // The item's value, trimmed, or defaultValue when the item is missing or its
    // line does not hold exactly one "=".
    QString ReadIniItem(const QString &section, const QString &key, const QString &defaultValue) const;

    // Replaces the line of an existing item of the section; never adds a section or an
    // item and never touches a line of another section. False when the file, the item or
    // the codec is missing, or the file cannot be replaced.
    bool WriteIniItem(const QString &section, const QString &key, const QString &value,
                      const QString &codecName = QStringLiteral("UTF-8"));

    // The file's lines without their line ends; empty when it cannot be read.
    QStringList getIniFileStringList(const QString &codecName = QStringLiteral("UTF-8")) const;

    // Index of the item's line within its section, or -1.
    int getKeyPosWithSectionTag(const QString &section, const QString &key) const;

    // The pure rules behind the two operations above.
    static int findKeyLine(const QStringList &lines, const QString &section, const QString &key);
    static QString valueOfLine(const QString &line, const QString &defaultValue);

private:
    QString m_path;
};
