#pragma once
// The dial-string rule the SDK applies to every number it dials or forwards calls to:
// 1 to 40 characters, each a digit or one of * # + p P w W and the comma. Checking it
// in the GUI as well keeps a bad number from ever reaching the modem and lets the
// form say so.
#include <QString>

inline bool OvIsDialString(const QString &number)
{
    if (number.isEmpty() || number.size() > 40)
        return false;
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'0' && u <= u'9') || u == u'*' || u == u'#' || u == u'+' || u == u'p' ||
                        u == u'P' || u == u'w' || u == u'W' || u == u',';
        if (!ok)
            return false;
    }
    return true;
}
