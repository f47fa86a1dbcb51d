#pragma once
// Pinyin initials of Chinese names: the level-1 characters of GB 2312 are ordered by
// pinyin, so the area-position code of a character gives the first letter of its
// reading. Pure: bytes or text in, the spell code out.
#include <QString>

#include <string>

class OvSpellTool {
public:
    static OvSpellTool *GetInstance();

    // The letter of an area-position code (area * 100 + position), "" outside the
    // level-1 characters (symbols, level-2 characters; there is no I, U or V).
    QString FirstLetter(int code) const;
    // Bytes below 0x80 are kept as they are; a pair of bytes both 0xA1 or above
    // becomes its letter; any other byte of 0x80 or above is dropped.
    QString GetSpellCode2(const std::string &bytes) const;
    // The same walk over the low bytes of the text's UTF-16 units; a unit whose low
    // byte is below 0x80 is kept whole.
    QString GetSpellCode(const QString &text) const;

private:
    OvSpellTool() = default;
};
