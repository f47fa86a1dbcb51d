#pragma once
// Rich text of a message for display: the text is HTML-escaped, web addresses become
// links and line breaks become HTML breaks.
#include <QString>

class OvRegExpTools
{
public:
    // The second argument is kept for its callers and not read.
    static QString encodeUrlInSmsText(QString text, QString unused = QString());
    // The text with every NUL as the visible replacement character: displays end a
    // text at a NUL, and what follows it is part of the message.
    static QString visibleText(QString text);
};
