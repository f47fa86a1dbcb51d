#pragma once
// Pure rules of the Quenta main window: the own number taken from a network answer,
// the web search address and the page-bridge link names. No widgets, no I/O.
#include <QString>
#include <QUrl>

namespace OvQuentaRules {

// A text counts as a number only when it holds a digit; anything else is "unknown".
bool looksLikeNumber(const QString &text);

// The own number in a USSD answer: the part after the last ':' (the whole text when it
// has none), kept exactly as sent (blanks included); empty when the answer holds no digit.
QString numberFromUssdAnswer(const QString &answer);

// The search start page (empty query) or "<host>/search?q=<query>" with the query
// encoded as one value. A host that is not https falls back to the default host.
QUrl searchUrl(const QString &host, const QString &query);
QString defaultSearchHost();

// What a page-bridge link does; names compare exactly (case-sensitive).
enum class Link { None, LiveTv, PcTv, Facebook, Twitter, Youtube, Skype, Sms, Call, Phonebook, NetInfo };
Link linkFromName(const QString &name);
// The PublicConfig key whose address a link opens; empty for page links and None.
QString urlKeyOfLink(Link link);

// A page's path relative to the program folder: folder + "/" + file; empty when no
// file is configured.
QString pagePath(const QString &folder, const QString &file);

} // namespace OvQuentaRules
