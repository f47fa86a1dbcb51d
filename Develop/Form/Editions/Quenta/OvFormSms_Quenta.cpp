// The Quenta SMS page (see the header).
#include "OvFormSms_Quenta.h"

#include "OvConfigKeys.h"
#include "OvConfigValue.h"
#include "OvFormSmsWeb_Quenta.h"
#include "OvR19KSmsRules.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QGuiApplication>
#include <QScreen>

OvFormSms_Quenta::OvFormSms_Quenta(OvFormBase *parent)
    : OvFormSms_R19K(parent)
{
}

void OvFormSms_Quenta::translateFormCtrl() { OvFormSms_R19K::translateFormCtrl(); }
void OvFormSms_Quenta::bindFormCtrlToWidget() { OvFormSms_R19K::bindFormCtrlToWidget(); }
void OvFormSms_Quenta::bindCtrlSlot() { OvFormSms_R19K::bindCtrlSlot(); }
void OvFormSms_Quenta::initFormCtrl() { OvFormSms_R19K::initFormCtrl(); }

void OvFormSms_Quenta::slotPlayNewSMSAlert()
{
    // Each early return in slotDisplayWeb() ends only that step, so the base alert follows whether
    // or not a page was opened.
    slotDisplayWeb();
    OvFormSms::slotPlayNewSMSAlert();
}

void OvFormSms_Quenta::slotDisplayWeb()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    // An empty result means the message carries no marked link; the sender is then not looked at
    // and no window is asked for.
    const QString link = OvR19KSmsRules::webLinkOf(bean->m_NewSms.getContent());
    if (link.isEmpty())
        return;
    // Any sender can write "//http": only the operator's own numbers choose a page.
    const QString senders = OvConfig::text({OvConfigSection::Public, QStringLiteral("SmsWebSenders")});
    const int digits = int(OvConfig::number(OvConfigKey::PhoneNumMatchBit, 8));
    const QString sender = bean->m_NewSms.getSmsNumber();
    if (!OvR19KSmsRules::isListedSender(sender, senders, digits)) {
        WriteLog(QStringLiteral("OvFormSms_Quenta::slotDisplayWeb link from an unlisted sender ignored"));
        return;
    }
    // The cast gives null when the form registered as SmsWeb is of another type; no page opens
    // then.
    auto *web = qobject_cast<OvFormSmsWeb_Quenta *>(GetFormManager()->GetOvForm(OvForms::SmsWeb));
    if (!web)
        return;
    // The order matters: the window is set up before it gets the link and before its size is read
    // to work out its place. It is shown last, so it appears where it belongs and does not jump
    // there.
    web->initFormUi();
    web->setOpenWebUrl(link);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        web->move(OvR19KSmsRules::webWindowPlace(screen->geometry(), web->size()));
    web->show();
}
