/*
 * Bridges a C-style power library to the service's event queue: startListen resolves and
 * registers, the library then calls PowerFunctionPoint, and stopListen ends the session.
 */
#include "OvPowerStateListener.h"
#include "OvHandOver.h"

#include "OvEvent.h"
#include "OvGlobalEnv.h"
#include "OvServiceBase.h"
#include "OvServiceManager.h"

#include <QCoreApplication>
#include <QLibrary>

OvPowerStateListener::OvPowerStateListener() : QObject(nullptr) {}

OvPowerStateListener::~OvPowerStateListener() = default;

bool OvPowerStateListener::startListen()
{
    // The library stays loaded for the rest of the process.
    const QString file = OvGlobalEnv::GetAppWorkingPath() + QStringLiteral("/PSListener");
    // A missing library or symbol resolves to null, which the check below turns into false.
    m_Init = reinterpret_cast<InitFn>(QLibrary::resolve(file, "Init"));
    m_Deinit = reinterpret_cast<DeinitFn>(QLibrary::resolve(file, "Deinit"));
    m_Register = reinterpret_cast<RegisterFn>(QLibrary::resolve(file, "Register"));
    // The order matters: Init runs only once all three entry points are known to exist.
    if (!m_Init || !m_Deinit || !m_Register || !m_Init())
        return false;
    m_Register(&OvPowerStateListener::PowerFunctionPoint);
    return true;
}

void OvPowerStateListener::stopListen()
{
    if (m_Deinit)
        m_Deinit();
    // Cleared so that a second stop does not call Deinit again.
    m_Init = nullptr;
    m_Deinit = nullptr;
    m_Register = nullptr;
}

// Static because the library takes a plain function pointer with no context; the receiver is
// therefore looked up through the service manager.
void OvPowerStateListener::PowerFunctionPoint(GENERAL_POWER_STATUS status)
{
    const int type = status == 0 ? OvEventType::SystemSuspend : OvEventType::SystemResume;
    OvHandOver::postEvent(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain),
                                new OvEvent(QEvent::Type(type)));
}
