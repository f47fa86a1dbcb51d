#pragma once
// The text rules of the operator web content: which references a downloaded page
// names, where each is fetched from, what its file is called, and how installed
// pages are rewritten to point at local files. Pure functions on strings, no I/O;
// every search is bounded by the text it is given.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace OvWebContentText {

// Image references: per line holding "img" (any case), the text between the first
// double quote at or after that "img" and the next one. At most one per line.
QStringList imageReferences(const QStringList &lines);

// Style-sheet references: per line holding "stylesheet" (any case), the text
// between the line's first two double quotes, counted from the line's start.
QStringList styleSheetReferences(const QStringList &lines);

// The file a URL is stored under: the last segment of its decoded path, or
// "index.html" when that is empty.
QString fileNameOfUrl(const QUrl &url);

// A name that may be written into a download folder: not empty, no "/" or "\",
// not "." or "..", not hidden, no control characters.
bool isPlainFileName(const QString &name);

// The text after the reference's last "/" (the whole reference without one).
QString lastSegment(const QString &reference);

// A home resource's URL: the base URL followed by the reference with everything up
// to and including its first "/" removed.
QUrl homeResourceUrl(const QString &baseUrl, const QString &reference);

// The base URL of the home page's resources on the content host (host or host:port).
QString homeResourceBase(const QString &contentHost);

// Only absolute https URLs with a host are ever requested.
bool isFetchableUrl(const QUrl &url);

// A content host the refresh may use: a host name or address with an optional port
// that makes an https URL of its own, not a name reserved for examples (".example",
// "example.com", "example.net", "example.org") or for names that never resolve
// (".invalid"). An empty host is not set up.
bool isUsableContentHost(const QString &contentHost);

// An advertisement image's installed name: every occurrence of the part of the name
// before its first "." replaced by width + "x" + height.
QString sizedImageName(const QString &name, const QString &width, const QString &height);

// One line of an installed home page: each style-sheet href value points into the
// style-sheet folder and each src value into the resources folder (last section kept).
// At most 256 values of each kind are rewritten in one line.
QString rewriteHomeLine(QString line, const QString &cssFolder, const QString &resFolder);

// A downloaded advertisement page's anchor: from its first "<a" to the end of the
// first "</a>" after it, both included; empty when it has none.
QString advertisementAnchor(const QString &page);

// One line of an installed advertisement page: each element holding a src becomes the
// anchor (kept when the anchor is empty) and each src value names the local image.
QString rewriteAdLine(QString line, const QString &anchor, const QString &resFolder, const QString &imageName);

} // namespace OvWebContentText
