#pragma once
// Optional notification library "NMService" in the program folder: three calls are
// forwarded to it when it is present. The library is loaded only from that folder and only
// when neither it nor the folder can be written by others.
#include <QLibrary>
#include <QString>

class OvNotificationService
{
public:
    using MessageCallback = void (*)(const char *name, const void *data, int length);
    using RegisterMessageFn = void (*)(const char *name);
    using RegisterMessageCallbackFn = void (*)(MessageCallback callback);
    using SendMessageFn = void (*)(const char *name, const void *data, int length);

    static const char *const kLibraryName;

    // The instance for the program folder; built and bound at the first call.
    static OvNotificationService *getInstance();

    // An instance bound to the library of the given folder.
    explicit OvNotificationService(const QString &folder);

    void loadLibrary();
    bool isStarted() const;

    void registerMessage(const char *name);
    void registerMessageCallback(MessageCallback callback);
    void sendMessage(const char *name, const void *data, int length);

    // Pure: whether a library file may be loaded (a plain file, owned by the user or root,
    // and neither it nor its folder writable by group or others).
    static bool isTrustedLibraryFile(const QString &path);

private:
    RegisterMessageFn m_RegisterMessage = nullptr;
    RegisterMessageCallbackFn m_RegisterMessageCallback = nullptr;
    SendMessageFn m_SendMessage = nullptr;

    QString m_Folder;
    QLibrary m_Library;

    static OvNotificationService *m_Instance;
};
