/*
 * Stateless helpers: two choose between a configured limit and a fallback, and one walks the
 * UTF-16 units, adding up their UTF-8 sizes until the next character would pass the limit.
 */
#include "OvContactEditRules.h"

namespace OvContactEditRules {

int pcLimit(int configured, int builtIn)
{
    return configured != 0 ? configured : builtIn;
}

int simLimit(int configured, int simOwn)
{
    return (configured != 0 && configured < simOwn) ? configured : simOwn;
}

QString utf8Prefix(const QString &text, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        int units = 1;
        int size = 0;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            units = 2;
            size = 4;
        } else if (c.unicode() < 0x80) {
            size = 1;
        } else if (c.unicode() < 0x800) {
            size = 2;
        } else {
            size = 3;
        }
        // With maxBytes 4, "aé€" adds 1 and 2 bytes; the 3 of "€" would make 6, so i stays at 2
        // and "aé" is returned.
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += units;
    }
    return text.left(i);
}

} // namespace OvContactEditRules
