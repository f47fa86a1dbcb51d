#pragma once
// Rich text of a message for display: the text is HTML-escaped, web addresses become
// links and line breaks become HTML breaks.
#include <QString>

class OvRegExpTools
{
public:
    // The second argument is kept for its callers and not read.
    static QString encodeUrlInSmsText(QString text, QString unused = QString());
};
