#pragma once
// The contact editor's pure rules: which length limit applies to a field of a store,
// and how a text is cut to a number of UTF-8 bytes.
#include <QString>

namespace OvContactEditRules {

// A PC field's limit: the configured one, or the built-in default when the
// configuration sets none (0).
int pcLimit(int configured, int builtIn);
// A SIM field's limit: the configured one when it is set and tighter than the SIM's
// own, else the SIM's own (0 when the SIM has no such field).
int simLimit(int configured, int simOwn);

// The longest leading part of text whose UTF-8 encoding has at most maxBytes bytes;
// a character (or surrogate pair) is never split.
QString utf8Prefix(const QString &text, int maxBytes);

} // namespace OvContactEditRules
