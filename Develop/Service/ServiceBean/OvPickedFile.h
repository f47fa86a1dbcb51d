#pragma once
// Reading a file the user picked in a dialog: only a regular file is read, at most a
// limit of bytes, and it is opened without waiting, so a named pipe, a device or a
// folder picked by mistake is refused at once instead of holding the reader. Run it off
// the GUI thread: a regular file on a slow disk still takes its time.
#include <QByteArray>
#include <QString>

enum class OvPickedFileError { None, Unreadable, NotRegular, TooLarge };

struct OvPickedFileContent {
    QByteArray bytes;
    OvPickedFileError error = OvPickedFileError::None;
    bool ok() const { return error == OvPickedFileError::None; }
};

// Backups and contact files the program writes stay far below this.
inline constexpr qint64 kPickedFileLimit = 16 * 1024 * 1024;

OvPickedFileContent OvReadPickedFile(const QString &path, qint64 limit = kPickedFileLimit);

// The wording id that tells the user why the file was not read (empty for None).
QString OvPickedFileWordingId(OvPickedFileError error);
