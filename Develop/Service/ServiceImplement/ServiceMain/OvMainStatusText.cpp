/*
 * Turns numeric status codes into display text. Device and Sim each pick a wording id with its
 * English fallback, and Wording looks the id up at each call, so a later call follows a changed
 * language.
 */
#include "OvMainStatusText.h"

#include "OvLanguageTool.h"
#include "OvServiceMainBeanForUiRead.h"

namespace OvMainStatusText {

// The wording of the current language, or the English text when the id is missing.
QString Wording(const char *id, const char *english)
{
    const OvLanguageTool *tool = OvLanguageTool::GetInstance();
    const QString text = tool ? tool->GetWording(QLatin1String(id)) : QString();
    // A missing language tool also ends here, since it leaves the text empty. The fallback is read
    // as Latin-1, so it must not hold UTF-8 sequences.
    return text.isEmpty() ? QString::fromLatin1(english) : text;
}

QString Device(int status)
{
    switch (status) {
    case OvServiceMainBeanForUiRead::DeviceRemoved: return Wording("Main_DeviceRemoved_Str", "Modem removed");
    case OvServiceMainBeanForUiRead::DeviceOpened: return Wording("Main_DeviceStarting_Str", "Starting the modem...");
    case OvServiceMainBeanForUiRead::DeviceStarted: return Wording("Main_DeviceReady_Str", "Modem ready");
    case OvServiceMainBeanForUiRead::DeviceStartFailed: return Wording("Main_DeviceFailed_Str", "Modem start failed");
    case OvServiceMainBeanForUiRead::DeviceNotAnswering: return Wording("Main_DeviceNotAnswering_Str", "Modem not answering");
    // A status not listed above, including an unknown one, reads as no modem.
    default: return Wording("Main_NoDevice_Str", "No modem");
    }
}

QString Sim(int status)
{
    switch (status) {
    case OvServiceMainBeanForUiRead::SimNotInserted: return Wording("Main_SimNotInserted_Str", "No SIM card");
    case OvServiceMainBeanForUiRead::SimInvalid: return Wording("Main_SimInvalid_Str", "Invalid SIM card");
    case OvServiceMainBeanForUiRead::SimFailure: return Wording("Main_SimFailure_Str", "SIM card failure");
    // Only the three problems are listed, so any other value reads as a ready card.
    default: return Wording("Main_SimOk_Str", "SIM card ready");
    }
}

} // namespace OvMainStatusText
