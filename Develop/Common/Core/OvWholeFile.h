#pragma once
// A file written whole or not at all: the bytes go to a temporary file beside the
// target, written without a buffer of its own (so every failed write is seen at once,
// not later inside a close nobody checks), synced and closed, and only then renamed
// over the target. Any failure leaves the target as it was and says why; the errno is
// kept so a full disk or a read-only folder can be told as such.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

class OvWholeFile {
public:
    static constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions Shared =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

    // Starts the temporary file beside path; failed() tells whether that worked.
    OvWholeFile(const QString &path, QFileDevice::Permissions permissions);
    // A file never committed is removed; the target is untouched.
    ~OvWholeFile();
    OvWholeFile(const OvWholeFile &) = delete;
    OvWholeFile &operator=(const OvWholeFile &) = delete;

    // Appends bytes; false (and nothing more is written) once any write has failed.
    bool write(const QByteArray &bytes);
    // Syncs, closes and renames over the target; false leaves the target as it was.
    bool commit();

    bool failed() const { return m_Errno != 0; }
    int errorNumber() const { return m_Errno; }
    // The reason of the first failure, with the path ("" when none).
    QString errorString() const;
    // The failure was a full disk, a quota or a read-only file system.
    bool noRoom() const;

    // The whole content in one call.
    static bool Write(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions,
                      QString *why = nullptr, int *errorNumber = nullptr);
    static bool IsNoRoom(int errorNumber);

private:
    void fail(const char *step);

    QString m_Path;
    QByteArray m_TempName;
    int m_Fd = -1;
    int m_Errno = 0;
    QString m_Step;
    bool m_Created = false;
    bool m_Done = false;
};
