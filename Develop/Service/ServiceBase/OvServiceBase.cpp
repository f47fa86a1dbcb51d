#include "OvServiceBase.h"

#include "Interface/ISdkController.h"
#include "OvCallbackEvent.h"
#include "OvCallingRecorder.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"

#include <QCoreApplication>

namespace {
const QString kServiceLog = QStringLiteral("Service.log");
}

OvServiceBase::OvServiceBase() : QObject(nullptr) {}

OvServiceBase::~OvServiceBase() = default;

void OvServiceBase::DoCallback(KIV_RAX_CALLBACK, std::wstring) {}

void OvServiceBase::OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring deviceName)
{
    // Thread-safe hand-over; the queue owns the event. Nothing here may block.
    QCoreApplication::postEvent(this, new OvCallbackEvent(QEvent::Type(OvEventType::ServiceCallback), id,
                                                          std::move(deviceName)));
}

void OvServiceBase::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(OvEventType::ServiceCallback)) {
        auto *callback = static_cast<OvCallbackEvent *>(event);
        DoCallback(callback->GetCallbackId(), callback->GetDeviceName());
        event->accept();
    }
    QObject::customEvent(event);
}

void OvServiceBase::WriteLog(const QString &text, Ov_LOG_LEVEL level) const
{
    OvWriteLog(level, text, kServiceLog);
}

std::wstring OvServiceBase::GetPreferedDeviceName()
{
    auto *bean = static_cast<OvServiceMainBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceMain));
    return bean ? bean->m_PreferedDeviceName : std::wstring();
}

IAbstractDevice *OvServiceBase::GetPreferedDevice()
{
    const std::wstring name = GetPreferedDeviceName();
    if (name.empty())
        return nullptr;
    OV_SERVICE_TRACE;
    return Controller()->GetRaxDevice(name);
}

ISdkController *OvServiceBase::Controller()
{
    return ISdkController::GetController();
}

void OvServiceBase::AddCallBacks(std::initializer_list<KIV_RAX_CALLBACK> codes)
{
    for (KIV_RAX_CALLBACK code : codes)
        Controller()->AddCallBack(code, this);
}

void OvServiceBase::RemoveCallBacks(std::initializer_list<KIV_RAX_CALLBACK> codes)
{
    for (KIV_RAX_CALLBACK code : codes)
        Controller()->RemoveCallBack(code, this);
}
