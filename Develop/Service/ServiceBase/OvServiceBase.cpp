#include "OvServiceBase.h"
#include "OvHandOver.h"

#include "Interface/ISdkController.h"
#include "OvCallbackEvent.h"
#include "OvCallingRecorder.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"

#include <QCoreApplication>
#include <utility>

namespace {
const QString kServiceLog = QStringLiteral("Service.log");
}

OvServiceBase::OvServiceBase() : QObject(nullptr), m_Mailbox(std::make_shared<Mailbox>())
{
    m_Mailbox->service = this;
}

OvServiceBase::~OvServiceBase()
{
    std::lock_guard<std::mutex> hold(m_Mailbox->lock);
    m_Mailbox->service = nullptr;
}

void OvServiceBase::DoCallback(KIV_RAX_CALLBACK, std::wstring) {}

void OvServiceBase::OtherModemCameOrWent(KIV_RAX_CALLBACK, const std::wstring &) {}

namespace {
// A second stick's arrival or removal while the program works on another modem: it
// must not reset the working modem's session (its connection, call and polling).
bool isOtherModemArrivalOrRemoval(KIV_RAX_CALLBACK id, const std::wstring &deviceName)
{
    if (id != KIV_RAX_CALLBACK_CONTROLLER_INSERTED && id != KIV_RAX_CALLBACK_CONTROLLER_REMOVED)
        return false;
    const std::wstring workedOn = OvServiceBase::GetPreferedDeviceName();
    return !workedOn.empty() && !deviceName.empty() && deviceName != workedOn;
}
} // namespace

void OvServiceBase::OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring deviceName)
{
    // Thread-safe hand-over; the queue owns the event. Nothing here may block.
    OvHandOver::postEvent(this, new OvCallbackEvent(QEvent::Type(OvEventType::ServiceCallback), id,
                                                          std::move(deviceName)));
}

void OvServiceBase::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(OvEventType::ServiceCallback)) {
        auto *callback = static_cast<OvCallbackEvent *>(event);
        if (callback->GetCallbackId() == KIV_RAX_CALLBACK_DEVICE_REQUEST_FINISHED) {
            if (auto *result = dynamic_cast<OvRequestResultEvent *>(callback))
                takeRequestResult(result->GetRequest(), result->GetResult());
        } else if (isOtherModemArrivalOrRemoval(callback->GetCallbackId(), callback->GetDeviceName())) {
            OtherModemCameOrWent(callback->GetCallbackId(), callback->GetDeviceName());
        } else {
            DoCallback(callback->GetCallbackId(), callback->GetDeviceName());
        }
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
    return bean ? bean->PreferedDeviceName() : std::wstring();
}

DevicePtr OvServiceBase::GetPreferedDevice()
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

bool OvServiceBase::SendRequest(const char *name, RequestWork work, RequestResult onResult)
{
    return SendRequestTo(GetPreferedDevice(), name, std::move(work), std::move(onResult));
}

bool OvServiceBase::SendRequestTo(const DevicePtr &device, const char *name, RequestWork work, RequestResult onResult)
{
    if (!device) {
        WriteLog(QStringLiteral("%1   no device").arg(QLatin1String(name)), Ov_LOG_WARNING);
        return false;
    }
    const quint64 request = ++m_NextRequest;
    // The worker belongs to the device and is joined before it goes, so the job
    // may use the device without keeping it.
    IAbstractDevice *target = device.get();
    auto job = [target, work = std::move(work)]() { return work(*target); };
    auto done = [mailbox = m_Mailbox, deviceName = device->GetDeviceName(), request](int result) {
        std::lock_guard<std::mutex> hold(mailbox->lock);
        if (mailbox->service)
            OvHandOver::postEvent(mailbox->service,
                                        new OvRequestResultEvent(QEvent::Type(OvEventType::ServiceCallback), deviceName,
                                                                 request, result));
    };
    m_Pending.insert(request, std::move(onResult));
    m_PendingCount.fetch_add(1);
    if (!device->Request(name, std::move(job), std::move(done))) {
        m_Pending.remove(request);
        m_PendingCount.fetch_sub(1);
        WriteLog(QStringLiteral("%1   device shutting down").arg(QLatin1String(name)), Ov_LOG_WARNING);
        return false;
    }
    return true;
}

void OvServiceBase::takeRequestResult(quint64 request, int result)
{
    const auto found = m_Pending.find(request);
    if (found == m_Pending.end())
        return;
    const RequestResult onResult = std::move(found.value());
    m_Pending.erase(found);
    m_PendingCount.fetch_sub(1);
    if (onResult)
        onResult(result);
}
