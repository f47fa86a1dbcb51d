#pragma once
// The lock between processes that share one configuration file (the program and
// its updater): an advisory file lock on a file in this user's private runtime
// folder, named from the file's semaphore key. A folder or file that another user
// made is never used, a wait never lasts longer than its limit, and the lock file
// goes when the last user of it lets go.
#include <QString>
#include <chrono>

class OvConfigLock {
public:
    // The folder used for the lock files: $XDG_RUNTIME_DIR, else "<temp>/pemdash-<uid>"
    // (made 0700); empty when neither is this user's alone.
    static QString PrivateRuntimeDir();
    // The lock file of a key, in PrivateRuntimeDir(); empty when there is none.
    static QString LockPathFor(const QString &key);
    // The longest wait for the lock (10 s); replaceable for tests.
    static void SetWaitLimit(std::chrono::milliseconds limit);

    explicit OvConfigLock(const QString &key);
    // Lets go of the lock if held and removes the lock file unless another process holds it.
    ~OvConfigLock();
    OvConfigLock(const OvConfigLock &) = delete;
    OvConfigLock &operator=(const OvConfigLock &) = delete;

    // Waits for the lock within the limit; false when it could not be had (the
    // caller goes on without it: a neighbour must not stop the program).
    bool acquire();
    void release();

    QString lockPath() const { return m_Path; }

private:
    bool openOwnFile();
    void closeFile();

    QString m_Path;
    int m_Fd = -1;
    bool m_Held = false;
};
