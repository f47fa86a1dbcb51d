// The video-call service. The layer calls its handler on the layer's own thread: the
// handler only copies the message (data bounded by the layer's line length) and
// queues it to the GUI thread, where the bean is written and the signals go out. Its
// writer only queues: each command is a request on the port owner's worker.
#include "OvServiceVideoCall.h"
#include "OvHandOver.h"

#include "Interface/IAbstractDevice.h"
#include "OvLoadVtlibTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServicePhonebookInterface.h"

#include <QMetaObject>
#include <cstring>
#include <utility>

namespace {

constexpr int kPortNameSize = 100;

QString modemPortOf(const DevicePtr &device)
{
    if (!device)
        return QString();
    // The zeroed buffer and the bounded strnlen keep the name within 100 characters even if no
    // terminator is written.
    char name[kPortNameSize] = {};
    if (!device->GetModemCom(nullptr, name))
        return QString();
    return QString::fromLatin1(name, int(strnlen(name, sizeof name)));
}

// One command of the layer on its way through the worker: run exactly once, written
// or dropped.
class PendingPortWrite {
public:
    PendingPortWrite(VtPortWrite *write, VtPortWriteRun run) : m_Write(write), m_Run(run) {}
    PendingPortWrite(const PendingPortWrite &) = delete;
    PendingPortWrite &operator=(const PendingPortWrite &) = delete;
    // A request the worker answers unrun (the device shut down) drops it here.
    ~PendingPortWrite() { finish(false); }

    void finish(bool write)
    {
        // The pointer is cleared before the run, so a second finish, the destructor's included,
        // finds null and does nothing. The layer's function gets 1 for a command to write and 0
        // for one dropped.
        if (VtPortWrite *pending = std::exchange(m_Write, nullptr))
            m_Run(pending, write ? 1 : 0);
    }
    // Refused: the layer keeps it.
    void giveBack() { m_Write = nullptr; }

private:
    VtPortWrite *m_Write;
    VtPortWriteRun m_Run;
};

} // namespace

OvServiceBeanBase *OvServiceVideoCall::GetBeanForUiRead() const { return &m_Bean; }

bool OvServiceVideoCall::Init()
{
    OV_SERVICE_TRACE;
    m_Loaded = OvLoadVtlibTool::getInstance()->init();
    if (!m_Loaded)
        return false;
    // Both callbacks get this pointer back as their context, so the service has to stay alive as
    // long as the layer may call them.
    layer()->H324M_Open(&OvServiceVideoCall::KivMsgCallback, &OvServiceVideoCall::KivPortWriter, this);
    // The unique connection keeps a repeated Init from running the slot twice for each change.
    if (OvServiceConnectBeanForUiRead *connect = getConnectBean())
        QObject::connect(connect, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
                         &OvServiceVideoCall::onDataConnectionChanged, Qt::UniqueConnection);
    return true;
}

bool OvServiceVideoCall::Deinit()
{
    OV_SERVICE_TRACE;
    // With the owner forgotten, KivPortWriter finds no device and answers later commands with -1.
    std::lock_guard<std::mutex> hold(m_PortOwnerLock);
    m_PortOwner.reset();
    return true;
}

const OvVtlibInterface *OvServiceVideoCall::layer() const
{
    return m_Loaded ? &OvLoadVtlibTool::getInstance()->getInterface() : nullptr;
}

OvServiceConnectBeanForUiRead *OvServiceVideoCall::getConnectBean() const
{
    return static_cast<OvServiceConnectBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceConnect));
}

bool OvServiceVideoCall::dataConnectionUp() const
{
    const OvServiceConnectBeanForUiRead *connect = getConnectBean();
    // Any state but disconnected counts as up and keeps the layer off the port; a missing bean
    // counts as down.
    return connect && connect->m_ConnectState != CONNECT_STATE_DISCONNECTED;
}

void OvServiceVideoCall::onDataConnectionChanged()
{
    // A dial-up connection takes the modem port: the layer lets it go, and listens
    // again once the connection is down.
    if (!layer() || !m_Listening)
        return;
    if (dataConnectionUp())
        layer()->H324M_HideVideoCall();
    else
        layer()->H324M_ListenForCall(handOverPort().constData());
}

QString OvServiceVideoCall::getModemPortName() { return modemPortOf(GetPreferedDevice()); }

QByteArray OvServiceVideoCall::handOverPort()
{
    // The device is fetched once, so the port name and the remembered owner belong to the same
    // modem.
    const DevicePtr device = GetPreferedDevice();
    const QString port = modemPortOf(device);
    if (port.isEmpty())
        return QByteArray();
    // KivPortWriter reads the owner on other threads, hence the lock. The owner is set before the
    // name is returned, so the layer cannot be given a port whose writer is still unknown.
    std::lock_guard<std::mutex> hold(m_PortOwnerLock);
    m_PortOwner = device;
    return port.toLatin1();
}

int OvServiceVideoCall::KivPortWriter(VtPortWrite *write, VtPortWriteRun run, void *context)
{
    auto *service = static_cast<OvServiceVideoCall *>(context);
    if (!service || !write || !run)
        return -1;
    DevicePtr device;
    {
        std::lock_guard<std::mutex> hold(service->m_PortOwnerLock);
        device = service->m_PortOwner.lock();
    }
    // A device is shut down before its last holder lets it go, so letting this
    // pointer go never ends a device here, under the layer's lock.
    if (!device)
        return -1;
    // Shared because the class itself cannot be copied while the lambda holding it can. If the
    // request is destroyed unrun, the last holder's destructor drops the command.
    auto pending = std::make_shared<PendingPortWrite>(write, run);
    // A plain pointer goes into the lambda, so a queued command does not itself keep the device
    // alive.
    IAbstractDevice *owner = device.get();
    const bool queued = device->Request(
        "VideoPortWrite",
        [pending, owner] {
            // A device stopped meanwhile gets nothing more on its port.
            pending->finish(owner->IsStarted());
            return 0;
        },
        {});
    // This has to happen before pending goes out of scope: otherwise its destructor would run the
    // command as dropped although the layer, told -1, still holds it.
    if (!queued)
        pending->giveBack();
    return queued ? 0 : -1;
}

bool OvServiceVideoCall::openDevice(WId remote, WId local, WId parent)
{
    OV_SERVICE_TRACE;
    return remote != 0 && local != 0 && parent != 0;
}

bool OvServiceVideoCall::upDateVideoDevice()
{
    OV_SERVICE_TRACE;
    if (!layer())
        return false;
    unsigned char device[20] = {};
    int flags = 0;
    layer()->H324M_UpDateVideoDev(device, &flags);
    return true;
}

bool OvServiceVideoCall::enableListenForCall()
{
    OV_SERVICE_TRACE;
    if (!layer())
        return false;
    // Noted before the dial-up check: a request made while the port is taken returns false, yet
    // onDataConnectionChanged carries it out once the connection is down.
    m_Listening = true;
    if (dataConnectionUp())
        return false;
    const QByteArray port = handOverPort();
    if (port.isEmpty())
        return false;
    layer()->H324M_ListenForCall(port.constData());
    return true;
}

bool OvServiceVideoCall::disableListenForCall()
{
    OV_SERVICE_TRACE;
    if (!layer())
        return false;
    // Cleared so that the end of a dial-up connection does not start listening again.
    m_Listening = false;
    layer()->H324M_HideVideoCall();
    return true;
}

bool OvServiceVideoCall::makeVideoCall(const QString &number)
{
    OV_SERVICE_TRACE;
    if (!layer() || dataConnectionUp() || m_Bean.m_CallState != VIDEO_STATE_IDLE)
        return false;
    const QByteArray port = handOverPort();
    if (port.isEmpty())
        return false;
    // Placed: the connected message expects an outgoing call in progress.
    savePreCallState();
    // From idle the previous state is 0 and the current one becomes 1; onCommConnected tells a
    // dialled call from an answered one by this value.
    m_Bean.m_CallState = VIDEO_STATE_DIALLING;
    // The number's Latin-1 bytes are a temporary that lives only until this call returns.
    layer()->H324M_MakeCall(number.toLatin1().constData(), port.constData());
    return true;
}

bool OvServiceVideoCall::answerVideoCall()
{
    OV_SERVICE_TRACE;
    if (!layer())
        return false;
    const QByteArray port = handOverPort();
    if (port.isEmpty())
        return false;
    // The state is not touched here: it moves to connected when the layer's VT_MSG_CONNECTED is
    // handled.
    layer()->H324M_AnswerCall(port.constData());
    return true;
}

bool OvServiceVideoCall::hangUpVideoCall()
{
    OV_SERVICE_TRACE;
    if (!layer())
        return false;
    // Likewise the bean stays as it is until a closing message from the layer brings it back to
    // idle.
    layer()->H324M_HangUp();
    return true;
}

unsigned long OvServiceVideoCall::KivMsgCallback(unsigned long message, unsigned char *data, void *context)
{
    auto *service = static_cast<OvServiceVideoCall *>(context);
    if (!service)
        return 0;
    const char *text = reinterpret_cast<const char *>(data);
    // Null data becomes an empty array, which onCommRing and onCommClip turn away because it has
    // no colon.
    const QByteArray copy = text ? QByteArray(text, int(strnlen(text, VT_MAX_LINE))) : QByteArray();
    OvHandOver::invokeQueued(service, [service, message, copy] { service->handleMessage(message, copy); });
    return 0;
}

void OvServiceVideoCall::handleMessage(unsigned long message, const QByteArray &data)
{
    // Saved for every message, also those that leave the state alone: after an alert during
    // dialling both fields are 1.
    savePreCallState();
    switch (message) {
    case VT_MSG_CLOSED: onCloseDeconnection(); break;
    case VT_MSG_RING: onCommRing(data); break;
    case VT_MSG_CONNECTED: onCommConnected(); break;
    case VT_MSG_REMOTE_REJECT: onCommRemoteReject(); break;
    case VT_MSG_NO_ANSWER: onCommNoAnswer(); break;
    case VT_MSG_ALERT: onCommAlert(); break;
    case VT_MSG_REMOTE_CANCEL: onCommRemoteCancel(); break;
    case VT_MSG_OPEN_FAILED: onOpenDeviceFail(); break;
    case VT_MSG_ANSWER_FAILED: onCommAnswerFailure(); break;
    case VT_MSG_LOCAL_CANCEL: onCommLocalCancel(); break;
    case VT_MSG_CLIP: onCommClip(data); break;
    case VT_MSG_CALL_FAILED: onCommCallFailure(); break;
    default: break;
    }
}

void OvServiceVideoCall::savePreCallState() { m_Bean.m_PreCallState = m_Bean.m_CallState; }

// Common end of a call. Callers that report a reason emit it afterwards, so their slots already
// see the idle state, with the ended one in m_PreCallState. Going through enableListenForCall also
// sets m_Listening again.
void OvServiceVideoCall::doStateChangeToIdle()
{
    m_Bean.m_PreCallState = m_Bean.m_CallState;
    m_Bean.m_CallState = VIDEO_STATE_IDLE;
    m_Bean.emitSignalVideoCall(VIDEO_CALL_STOP_RING_BACK);
    enableListenForCall();
}

// Unlike doStateChangeToIdle, this neither emits the ring-back stop nor asks the layer to listen
// again.
void OvServiceVideoCall::onOpenDeviceFail()
{
    m_Bean.m_PreCallState = m_Bean.m_CallState;
    m_Bean.m_CallState = VIDEO_STATE_IDLE;
    m_Bean.emitSignalVideoCallStateChanged(VIDEO_CALL_OPEN_DEVICE_FAILED);
}

void OvServiceVideoCall::onCommConnected()
{
    // An answered call changes the direction from 0 to -1, a dialled one gets 1 and has its
    // ring-back stopped. In any other state nothing is changed, but the signal still goes out.
    if (m_Bean.m_CallState == VIDEO_STATE_INCOMING) {
        m_Bean.m_CallState = VIDEO_STATE_CONNECTED;
        m_Bean.m_CallDirection = -1;
    } else if (m_Bean.m_CallState == VIDEO_STATE_DIALLING) {
        m_Bean.m_CallState = VIDEO_STATE_CONNECTED;
        m_Bean.m_CallDirection = 1;
        m_Bean.emitSignalVideoCall(VIDEO_CALL_STOP_RING_BACK);
    }
    m_Bean.emitSignalVideoCallStateChanged(VIDEO_CALL_CONNECTED);
}

void OvServiceVideoCall::onCommAnswerFailure()
{
    // A failure reported when the call is already over is ignored; below, only a call still
    // ringing is put back to idle.
    if (m_Bean.m_CallState == VIDEO_STATE_IDLE)
        return;
    if (m_Bean.m_CallState == VIDEO_STATE_INCOMING)
        m_Bean.m_CallState = VIDEO_STATE_IDLE;
    enableListenForCall();
    m_Bean.emitSignalVideoCallStateChanged(VIDEO_CALL_ANSWER_FAILURE);
}

void OvServiceVideoCall::onCommRing(const QByteArray &data)
{
    const int colon = data.indexOf(':');
    const int cr = data.indexOf('\r');
    if (colon < 0 || cr < 0 || cr < colon + 2)
        return;
    // Skips the colon and one space. For "+CRING: VOICE" ending in a carriage return, the colon is
    // at 6 and the return at 13, so 5 characters from 8 give "VOICE". Text that begins with a
    // carriage return fails the test above and is ignored.
    const QByteArray type = data.mid(colon + 2, cr - colon - 2);
    // A ring during a connected call leaves the kind of that call as it was.
    if (m_Bean.m_CallState != VIDEO_STATE_CONNECTED)
        m_Bean.m_IsNotVoiceCall = type != "VOICE";
}

void OvServiceVideoCall::onCommClip(const QByteArray &data)
{
    const int colon = data.indexOf(':');
    const int comma = data.indexOf(',');
    if (colon < 0 || comma < 0 || comma - 1 < colon + 3)
        return;
    // Skips colon, space and opening quote, and stops before the closing one. For +CLIP:
    // "12345",145 the colon is at 5 and the comma at 14, so 5 characters from 8 give 12345. Empty
    // quotes pass the test too and give an empty number.
    QString number = QString::fromLatin1(data.mid(colon + 3, comma - 1 - (colon + 3)));
    onProcssIncomingVideoCall(number);
}

void OvServiceVideoCall::onProcssIncomingVideoCall(QString &number)
{
    if (m_Bean.m_CallState == VIDEO_STATE_CONNECTED)
        return;
    if (dataConnectionUp()) {
        // While dial-up is up the call is recorded in the bean but not announced.
        prepareCallInfo(number);
        return;
    }
    // The caller line of a call already ringing ends up here when repeated: only the first one
    // fills the bean and announces the call.
    if (m_Bean.m_CallState != VIDEO_STATE_IDLE) {
        m_Bean.emitSignalVideoCall(VIDEO_CALL_PLAY_RING_BACK);
        return;
    }
    m_Bean.m_CallState = VIDEO_STATE_INCOMING;
    m_Bean.m_OfferedFlag = 0;
    m_Bean.m_OfferedCount = 1;
    m_Bean.m_CallDirection = 0;
    // The name is looked up before the signal, so a slot reading the bean finds it filled in.
    onPrepareCallInfo(number);
    m_Bean.emitSignalVideoCallStateChanged(VIDEO_CALL_INCOMING);
}

void OvServiceVideoCall::prepareCallInfo(const QString &number)
{
    // Repeated caller lines stop here, since the first one has already left the idle state.
    if (m_Bean.m_CallState != VIDEO_STATE_IDLE)
        return;
    onPrepareCallInfo(number);
    m_Bean.m_CallState = VIDEO_STATE_INCOMING;
    m_Bean.m_OfferedFlag = 0;
    m_Bean.m_OfferedCount = 1;
    m_Bean.m_CallDirection = 0;
}

void OvServiceVideoCall::onPrepareCallInfo(const QString &number)
{
    auto *book = qobject_cast<OvServicePhonebookInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
    const QString name = book ? book->searchNameByNumber(number) : QString();
    // The bare number stands in when there is no phonebook service or it finds no name.
    m_Bean.m_CallerName = name.isEmpty() ? number : name;
    m_Bean.m_CallerInfoState = 0;
}

void OvServiceVideoCall::onCommAlert() { m_Bean.emitSignalVideoCall(VIDEO_CALL_PLAY_RING_BACK); }

void OvServiceVideoCall::onCloseDeconnection() { doStateChangeToIdle(); }

void OvServiceVideoCall::onCommRemoteCancel()
{
    // A connected call is not ended by this message; VT_MSG_CLOSED, for one, does that.
    if (m_Bean.m_CallState != VIDEO_STATE_CONNECTED)
        doStateChangeToIdle();
}

void OvServiceVideoCall::onCommLocalCancel()
{
    doStateChangeToIdle();
    m_Bean.emitSignalVideoCallStateChanged(VIDEO_CALL_LOCAL_CANCEL);
}

void OvServiceVideoCall::onCommNoAnswer()
{
    doStateChangeToIdle();
    m_Bean.emitSignalVideoCallStateChanged(VIDEO_CALL_NO_ANSWER);
}

void OvServiceVideoCall::onCommRemoteReject()
{
    doStateChangeToIdle();
    m_Bean.emitSignalVideoCallStateChanged(VIDEO_CALL_REMOTE_REJECT);
}

void OvServiceVideoCall::onCommCallFailure()
{
    doStateChangeToIdle();
    m_Bean.emitSignalVideoCallStateChanged(VIDEO_CALL_FAILURE);
}
