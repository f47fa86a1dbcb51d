#pragma once
// The open log files of the writer thread: one descriptor per dated file, kept open
// between lines and opened anew when the date or the folder changes or the file was
// removed or replaced. Files are created 0600 in a 0700 folder.
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <sys/types.h>

class OvLogFiles {
public:
    OvLogFiles() = default;
    ~OvLogFiles();
    OvLogFiles(const OvLogFiles &) = delete;
    OvLogFiles &operator=(const OvLogFiles &) = delete;

    // Appends `bytes` to `folder`/`name` with `date` put into the name. False when the
    // file cannot be opened or written.
    bool append(const QString &folder, const QString &name, const QDate &date, const QByteArray &bytes);
    void closeAll();

private:
    struct Open {
        int fd = -1;
        dev_t device = 0;
        ino_t inode = 0;
    };
    int descriptorFor(const QString &folder, const QString &path);

    QString m_Folder;
    QDate m_Date;
    QHash<QString, Open> m_Files;
};
