#include "OvLogRedact.h"

#include <array>

// Every log line passes here, so the masking is a scan of its own rather than two
// regular expressions: those kept the expression library's code and compiled
// patterns in memory for the whole life of the program. It masks exactly what these
// two case-insensitive expressions, applied in turn, masked:
//   (AT\s*\+\s*(?:CPIN2?|CLCK|CPWD)\s*=)[^\r\n]*      ->  \1***
//   \b((?:pin2?|puk2?|password|passwd|pwd|passcode|lockcode|unlockcode|secret|userpass)\s*[=:]\s*)("[^"]*"|\S+)
//                                                      ->  \1***
// with \s the six ASCII white-space characters, \b a change between [A-Za-z0-9_] and
// any other character, and letters compared as the expressions did: ASCII case
// aside, the Kelvin sign stands for k and the long s for s.
namespace OvLogRedact {

namespace {

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

bool isWord(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// The character as a lower-case ASCII letter when it is one of any case.
char16_t folded(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return char16_t(u - 'A' + 'a');
    if (u == 0x212A) // KELVIN SIGN
        return 'k';
    if (u == 0x017F) // LATIN SMALL LETTER LONG S
        return 's';
    return u;
}

// The length of the word (lower-case ASCII) at `at`, or 0 when the text differs.
qsizetype wordAt(QStringView text, qsizetype at, const char *word)
{
    qsizetype n = 0;
    for (; word[n]; ++n)
        if (at + n >= text.size() || folded(text[at + n]) != char16_t(word[n]))
            return 0;
    return n;
}

qsizetype skipSpaces(QStringView text, qsizetype at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

// An AT command that carries codes at `at`: the end of its part up to '=', or -1.
qsizetype atCodesHead(QStringView text, qsizetype at)
{
    if (!wordAt(text, at, "at"))
        return -1;
    qsizetype i = skipSpaces(text, at + 2);
    if (i >= text.size() || text[i] != u'+')
        return -1;
    i = skipSpaces(text, i + 1);
    for (const char *command : {"cpin2", "cpin", "clck", "cpwd"}) {
        const qsizetype n = wordAt(text, i, command);
        if (!n)
            continue;
        const qsizetype j = skipSpaces(text, i + n);
        if (j < text.size() && text[j] == u'=')
            return j + 1;
    }
    return -1;
}

// A keyed secret at `at`: the end of its key part (up to its value) and of its value,
// or false.
bool keyedSecret(QStringView text, qsizetype at, qsizetype *head, qsizetype *end)
{
    // A word boundary first (the text's start counts as a non-word character).
    const bool before = at > 0 && isWord(text[at - 1]);
    const bool here = at < text.size() && isWord(text[at]);
    if (before == here)
        return false;
    static const std::array<const char *, 12> keys = {"pin2",     "pin",      "puk2",       "puk",
                                                       "password", "passwd",   "pwd",        "passcode",
                                                       "lockcode", "unlockcode", "secret",   "userpass"};
    for (const char *key : keys) {
        const qsizetype n = wordAt(text, at, key);
        if (!n)
            continue;
        qsizetype i = skipSpaces(text, at + n);
        if (i >= text.size() || (text[i] != u'=' && text[i] != u':'))
            continue;
        i = skipSpaces(text, i + 1);
        if (i >= text.size() || isSpace(text[i]))
            continue;
        *head = i;
        if (text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            if (close >= 0) {
                *end = close + 1;
                return true;
            }
        }
        qsizetype j = i;
        while (j < text.size() && !isSpace(text[j]))
            ++j;
        *end = j;
        return true;
    }
    return false;
}

QString maskAtCodes(QStringView text)
{
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype head = atCodesHead(text, at);
        if (head < 0) {
            ++at;
            continue;
        }
        qsizetype end = head;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        out += text.mid(copied, head - copied);
        out += QLatin1String("***");
        copied = at = end;
    }
    out += text.mid(copied);
    return out;
}

QString maskKeyed(QStringView text)
{
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype head = 0, end = 0;
        if (!keyedSecret(text, at, &head, &end)) {
            ++at;
            continue;
        }
        out += text.mid(copied, head - copied);
        out += QLatin1String("***");
        copied = at = end;
    }
    out += text.mid(copied);
    return out;
}

} // namespace

QString Mask(const QString &message)
{
    if (message.isEmpty())
        return message;
    return maskKeyed(maskAtCodes(message));
}

} // namespace OvLogRedact
