/*
 * Holds the network state that the interface reads: it gives out a snapshot of its display fields,
 * resets them, and turns a signal type into the matching Qt signal. The constructor runs the same
 * reset used later, which also loads the feature switches from the ini file. The queries at the
 * end derive their answers from the stored service type, PLMN code and service name, so they
 * follow whatever was last written there.
 */
#include "OvServiceNetworkBeanForUiRead.h"

#include "OvFunctionIni.h"
#include "OvNetworkDisplay.h"

namespace {

// A switch of the SDK's "config.ini", section FEATURE (beside the program).
bool SdkFeature(const char *key)
{
    // Text that toInt cannot parse, such as "true", gives 0 and counts as off; "1" or "2" counts
    // as on.
    return OvFunctionIni(QStringLiteral("config.ini"))
               .ReadIniItem(QStringLiteral("FEATURE"), QLatin1String(key), QStringLiteral("0"))
               .toInt() != 0;
}

} // namespace

OvServiceNetworkBeanForUiRead::OvServiceNetworkBeanForUiRead()
{
    ClearStatus();
}

// Two snapshots compare by position and value, so the order must stay fixed. The searching flag
// and the feature switches are left out: a change in those alone leaves two snapshots equal.
QVariantList OvServiceNetworkBeanForUiRead::StatusSnapshot() const
{
    return {m_PlmnDisplayName, m_SpnDisplayName, m_PlmnCode,     m_RoamState,     m_ServiceName,  m_ServiceType,
            m_SignalLevel,     m_RscpEcioLevel,  m_NetBand,      m_CsqValue,      m_RegisterDomain, m_NetworkName,
            m_SpnDisplayRule,  m_SpnDisplayType, m_SignalDetailKind, m_IsInfoValid, m_CellIdText,   m_LacText,
            m_RssiText,        m_ZrssiText,      m_RscpText,     m_EcioText,      m_RsrpText,     m_SinrText,
            m_TspCellId,       m_TspLac,         m_Eci,          m_Pci,           m_HomePlmnCode};
}

void OvServiceNetworkBeanForUiRead::ClearStatus()
{
    m_PlmnDisplayName.clear();
    m_SpnDisplayName.clear();
    m_PlmnCode.clear();
    m_RoamState.clear();
    m_ServiceName.clear();
    m_ServiceType = 0;
    m_SignalLevel = 0;
    m_NetBand = 0;
    m_RegisterDomain = 3;
    m_NetworkName.clear();
    m_SignalDetailKind = 0;
    m_IsInfoValid = false;
    m_CellIdText.clear();
    m_LacText.clear();
    m_RssiText.clear();
    m_ZrssiText.clear();
    m_RscpText.clear();
    m_EcioText.clear();
    m_RsrpText.clear();
    m_SinrText.clear();
    m_Eci = 0;
    m_Pci = 0;
    // Read again at each clear, so an edited switch takes effect at the next one.
    m_IsLteModem = SdkFeature("IsLteModem");
    m_IsSupportBandSelect = SdkFeature("IsSupportBandSelect");
    m_IsSearching = false;
    m_IsSupportIpv6 = SdkFeature("SupportIpv6");
    m_HomePlmnCode.clear();
}

void OvServiceNetworkBeanForUiRead::EmitNetworkSignal(NETWORK_SIGNAL_TYPE type)
{
    switch (type) {
    case NETWORK_SEARCH_SUCCESS: emit signalNetworkSearchSuccess(); break;
    case NETWORK_SEARCH_FAILED: emit signalNetworkSearchFailed(); break;
    case NETWORK_REGISTER_SUCCESS: emit signalNetworkRegisterSuccess(); break;
    case NETWORK_REGISTER_FAILED: emit signalNetworkRegisterFailed(); break;
    case NETWORK_SEARCH_START: emit signalNetworkSearchStart(); break;
    case NETWORK_MANUAL_PRE_MODE_SUCCESS: emit signalNetworkManualPreModeSuccess(); break;
    case NETWORK_BACKGROUND_SEARCH_SUCCESS: emit signalBackgroundSearchSuccess(); break;
    case NETWORK_BACKGROUND_SEARCH_FAILED: emit signalBackgroundSearchFailed(); break;
    case NETWORK_SIGNAL_NONE: break;
    }
}

QString OvServiceNetworkBeanForUiRead::getCurrentServiceBeing2Gor3G() const
{
    return OvNetworkDisplay::ServiceGeneration(m_ServiceType);
}

bool OvServiceNetworkBeanForUiRead::isInWhiteNetworkList(const QStringList &codes) const
{
    // Without this, a blank entry in codes would trim to an empty string and match an empty PLMN
    // code.
    if (m_PlmnCode.isEmpty())
        return false;
    for (const QString &code : codes) {
        // Only the list entry is trimmed, and the whole code must match: " 46001 " matches
        // "46001", "4600" does not.
        if (code.trimmed() == m_PlmnCode)
            return true;
    }
    return false;
}

// Judged by exact, case-sensitive service names: with a PLMN code present, any other name counts
// as registered, even an empty one.
bool OvServiceNetworkBeanForUiRead::isNetRegistedSuccess() const
{
    if (m_PlmnCode.isEmpty() || m_ServiceName == QLatin1String("Limited"))
        return false;
    return m_ServiceName != QLatin1String("No service");
}
