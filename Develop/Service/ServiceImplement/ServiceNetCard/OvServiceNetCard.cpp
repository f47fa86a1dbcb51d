/*
 * Turns modem events into the state of one read-bean and tells forms about each change by the
 * bean's signals. Arrival and removal only move the presence flag or clear the bean; SIM-ready and
 * start-up-finished read the identity fields directly from the card functor. What needs an
 * exchange with the modem, the radio state and the airplane switch, goes out as a request, and the
 * bean follows when the result comes back. The bean is written before its signal is emitted, so a
 * slot reads the new values.
 */
#include "OvServiceNetCard.h"
#include "OvTraceHere.h"
#include "Interface/FunctorOf.h"

#include "Interface/ISdkController.h"
#include "OvCallingRecorder.h"
#include "OvConfigValue.h"
#include "OvNetCardText.h"
#include "OvServiceManager.h"
#include "OvServiceUpdateInterface.h"

#include <memory>

namespace {

// Init and Deinit both pass this one list, so what is registered is also what is removed. An event
// added to DoCallback has to be added here too.
const std::initializer_list<KIV_RAX_CALLBACK> kNetCardEvents = {
    KIV_RAX_CALLBACK_CONTROLLER_REMOVED,
    KIV_RAX_CALLBACK_CONTROLLER_INSERTED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY,
};

} // namespace

OvServiceNetCard::OvServiceNetCard() = default;

OvServiceNetCard::~OvServiceNetCard() = default;

OvServiceBeanBase *OvServiceNetCard::GetBeanForUiRead() const
{
    // The bean is a mutable member, which lets this const method hand out a non-const pointer to
    // it.
    return &m_Bean;
}

bool OvServiceNetCard::Init()
{
    OV_SERVICE_TRACE;
    AddCallBacks(kNetCardEvents);
    return true;
}

bool OvServiceNetCard::Deinit()
{
    OV_SERVICE_TRACE;
    RemoveCallBacks(kNetCardEvents);
    return true;
}

void OvServiceNetCard::DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName)
{
    switch (id) {
    case KIV_RAX_CALLBACK_CONTROLLER_REMOVED:
        OV_TRACE_HERE(QStringLiteral("  KIV_RAX_CALLBACK_CONTROLLER_REMOVED"));
        // Clearing comes before the signal, so slots find an empty bean. It also drops
        // m_IsAirplaneSwitching, so a switch left unanswered by the removed modem does not block
        // the next one.
        m_Bean.ClearStatus();
        emit m_Bean.signalDeviceRemoved();
        break;
    case KIV_RAX_CALLBACK_CONTROLLER_INSERTED:
        OV_TRACE_HERE(QStringLiteral("  KIV_RAX_CALLBACK_CONTROLLER_INSERTED"));
        m_Bean.m_IsDeviceInserted = true;
        emit m_Bean.signalDeviceInserted();
        break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY: {
        OV_TRACE_HERE(QStringLiteral("  KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY"));
        // A modem that starts is there, also one the program moved on to when the
        // modem it worked on went (its arrival came while another was worked on).
        m_Bean.m_IsDeviceInserted = true;
        // Without a device there is nothing to read: the presence flag stays set, but no hardware
        // signal goes out.
        if (!GetPreferedDevice()) {
            WriteLog(QStringLiteral("OvServiceNetCard::DoCallback SIM ready, no device"), Ov_LOG_WARNING);
            break;
        }
        // The identity is in the bean when this signal goes out; the radio state may follow later
        // with a second signalHardwareInfo from requestRadioState.
        processInfoForHardware();
        emit m_Bean.signalHardwareInfo();
        break;
    }
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY:
        OV_TRACE_HERE(QStringLiteral("  KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY"));
        m_Bean.m_IsDeviceInserted = true;
        // The values are read again at the end of the start-up, and signalDeviceInserted then goes
        // out with the bean filled, unlike the one sent on arrival.
        processInfoForHardware();
        emit m_Bean.signalDeviceInserted();
        break;
    default:
        OV_TRACE_HERE(QStringLiteral("  default"));
        OvServiceNetcardInterface::DoCallback(id, deviceName);
        break;
    }
}

ICardSetting *OvServiceNetCard::cardFunctor(IAbstractDevice *device) const
{
    return FunctorOf(device, &IFunctorManager::GetCardFunctor);
}

bool OvServiceNetCard::requestRadioState()
{
    // The radio's state is asked of the modem on the worker; the bean and the
    // hardware signal follow its answer.
    auto on = std::make_shared<bool>(false);
    // Both lambdas share ownership of the bool, so it outlives this method: the first fills it,
    // the second reads it only after a success.
    return SendRequest(
        "IsRadioOn",
        [on](IAbstractDevice &device) {
            ICardSetting *card = FunctorOf(&device, &IFunctorManager::GetCardFunctor);
            return card ? card->IsRadioOn(*on) : int(KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
        },
        [this, on](int result) {
            // On a failure the bean keeps the radio state it had and no signal is sent.
            if (result != KIV_RAX_ERROR_SUCCESS) {
                WriteLog(QStringLiteral("OvServiceNetCard::requestRadioState failed, code=%1").arg(result), Ov_LOG_WARNING);
                return;
            }
            m_Bean.m_IsRadioOn = *on;
            emit m_Bean.signalHardwareInfo();
        });
}

void OvServiceNetCard::processInfoForHardware()
{
    OV_SERVICE_TRACE;
    // The device is held in a local for as long as the bare card pointer taken from it is in use.
    const DevicePtr device = GetPreferedDevice();
    ICardSetting *card = cardFunctor(device.get());
    // This check has to cover a missing modem as well, because device is dereferenced further down
    // without a test of its own.
    if (!card) {
        WriteLog(QStringLiteral("OvServiceNetCard::processInfoForHardware no device"), Ov_LOG_WARNING);
        return;
    }
    const DatacardInfo info = card->GetDatacardInfo();

    m_Bean.m_Imei = QString::fromStdWString(info.m_Wcdma.m_Imei);
    WriteLog(QStringLiteral("OvServiceNetCard::onControllerCallback_DeviceInserted imei=") + m_Bean.m_Imei,
             Ov_LOG_DEBUG);
    m_Bean.m_Manufacturer = QString::fromStdWString(info.m_Base.m_Manufacturer);
    // Quotes and outer blanks go: a reported "AB1" with its quotes and a trailing blank is stored
    // as AB1.
    m_Bean.m_Model = OvNetCardText::Model(QString::fromStdWString(info.m_Base.m_Model));
    m_Bean.m_FirmwareVersion = QString::fromStdWString(info.m_Base.m_FirmwareRevision);
    m_Bean.m_DatacardType = info.m_Base.m_DatacardType;
    m_Bean.m_HardwareVersion = QString::fromStdWString(info.m_Base.m_HardwareRevision);
    m_Bean.m_SerialNumber = QString::fromStdWString(info.m_Wcdma.m_SerialNumber);
    m_Bean.m_DriverVersion = QString::fromStdWString(device->GetDriverVersion());
    requestRadioState();
    // A name such as \\.\COM3 is stored as COM3.
    m_Bean.m_DeviceName = OvNetCardText::DeviceName(QString::fromStdWString(device->GetDeviceName()));
    // With the switch off the field keeps its value, which is empty after a ClearStatus, and
    // dealWithUIVersionInFW then returns at once.
    if (readUIVersionInFW())
        m_Bean.m_UIVersionInFW = QString::fromStdWString(info.m_Base.m_UiVersion);
    dealWithUIVersionInFW();
}

bool OvServiceNetCard::readUIVersionInFW()
{
    return OvConfig::isOn({OvConfigSection::Update, QStringLiteral("ReadUIVersionFromFW")});
}

void OvServiceNetCard::dealWithUIVersionInFW()
{
    if (m_Bean.m_UIVersionInFW.isEmpty())
        return;
    auto *update = dynamic_cast<OvServiceUpdateInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUpdate));
    // The cast gives null when no update service of this type is there; the version then just
    // stays in the bean.
    if (update)
        update->needUPdateByCheakVersionInFirmware(m_Bean.m_UIVersionInFW);
}

bool OvServiceNetCard::processSetAirplaneMode(bool on)
{
    OV_SERVICE_TRACE;
    if (m_Bean.m_IsAirplaneSwitching)
        return false;
    // The bean changes only with the modem's answer: a refused switch leaves the mode
    // as it was and is reported.
    const bool sent = SendRequest(
        "SetAirplaneMode",
        [on](IAbstractDevice &device) {
            // Airplane mode is the inverse of the radio: on = true sends TurnOnRadio(false).
            return WithFunctor(device, &IFunctorManager::GetCardFunctor,
                               [on](ICardSetting &card) { return card.TurnOnRadio(!on); });
        },
        [this, on](int result) {
            // The flag is reset on success and failure alike, and before the signal, so a slot may
            // ask for the next switch straight away.
            m_Bean.m_IsAirplaneSwitching = false;
            const bool succeeded = result == KIV_RAX_ERROR_SUCCESS;
            if (succeeded) {
                m_Bean.m_IsAirplaneMode = on;
                m_Bean.m_IsRadioOn = !on;
            } else {
                WriteLog(QStringLiteral("OvServiceNetCard::processSetAirplaneMode failed, code=%1").arg(result),
                         Ov_LOG_WARNING);
            }
            emit m_Bean.signalAirplaneModeSwitched(succeeded);
        });
    // Set only when the request was accepted, since otherwise no answer would come to reset it.
    // The result has to arrive after this line, or its reset would be overwritten.
    m_Bean.m_IsAirplaneSwitching = sent;
    return sent;
}

void OvServiceNetCard::processInfoForLockNetImeiShown()
{
    OV_SERVICE_TRACE;
    const DevicePtr device = GetPreferedDevice();
    ICardSetting *card = cardFunctor(device.get());
    if (!card) {
        WriteLog(QStringLiteral("OvServiceNetCard::processInfoForIMEI no device"), Ov_LOG_WARNING);
        return;
    }
    // Only the IMEI is refreshed and no signal is sent, so the caller reads the bean after this
    // call returns.
    m_Bean.m_Imei = QString::fromStdWString(card->GetDatacardInfo().m_Wcdma.m_Imei);
}
