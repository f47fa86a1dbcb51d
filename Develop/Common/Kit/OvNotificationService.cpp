#include "OvNotificationService.h"

#include "OvGlobalEnv.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

const char *const OvNotificationService::kLibraryName = "NMService";
OvNotificationService *OvNotificationService::m_Instance = nullptr;

namespace {

bool ownedByUserOrRoot(const QFileInfo &info)
{
    const uint owner = info.ownerId();
    return owner == 0 || owner == static_cast<uint>(::getuid());
}

bool writableByOthers(const QFileInfo &info)
{
    return info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

} // namespace

OvNotificationService *OvNotificationService::getInstance()
{
    if (!m_Instance)
        m_Instance = new OvNotificationService(OvGlobalEnv::GetAppWorkingPath());
    return m_Instance;
}

OvNotificationService::OvNotificationService(const QString &folder)
    : m_Folder(folder)
{
    loadLibrary();
}

bool OvNotificationService::isTrustedLibraryFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile() || file.isSymLink())
        return false;
    const QFileInfo folder(file.absolutePath());
    return ownedByUserOrRoot(file) && ownedByUserOrRoot(folder) && !writableByOthers(file)
           && !writableByOthers(folder);
}

void OvNotificationService::loadLibrary()
{
    const QString path = m_Folder + QDir::separator() + QLatin1String(kLibraryName);
    if (!isTrustedLibraryFile(path))
        return;
    m_Library.setFileName(QFileInfo(path).absoluteFilePath());
    m_RegisterMessage = reinterpret_cast<RegisterMessageFn>(m_Library.resolve("RegisterMessage"));
    m_RegisterMessageCallback =
        reinterpret_cast<RegisterMessageCallbackFn>(m_Library.resolve("RegisterMessageCallback"));
    m_SendMessage = reinterpret_cast<SendMessageFn>(m_Library.resolve("SendMessage"));
}

bool OvNotificationService::isStarted() const
{
    return m_RegisterMessage && m_RegisterMessageCallback && m_SendMessage;
}

void OvNotificationService::registerMessage(const char *name)
{
    if (m_RegisterMessage)
        m_RegisterMessage(name);
}

void OvNotificationService::registerMessageCallback(MessageCallback callback)
{
    if (m_RegisterMessageCallback)
        m_RegisterMessageCallback(callback);
}

void OvNotificationService::sendMessage(const char *name, const void *data, int length)
{
    if (m_SendMessage)
        m_SendMessage(name, data, length);
}
