#pragma once
// The local file name under which a downloaded address is saved: the last segment of the
// address's path, made safe to join to the download folder.
#include <QString>
#include <QUrl>

// Never empty, never "." or "..", without separators or control characters.
QString downloadFileNameFor(const QUrl &address);
