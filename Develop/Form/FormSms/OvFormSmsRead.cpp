// The SMS read dialog (see the header).
#include "OvFormSmsRead.h"

#include "FormMain/OvFormMain.h"
#include "FormSms/OvFormNewSmsBox.h"
#include "FormSms/OvFormSms.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvSmsFormServices.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

namespace {
// Object-name id of "SmsReadForm".
constexpr FormNameId kSmsReadNameId = 16;
// Between the party and the time in the heading.
const QString kHeadingGap(24, QLatin1Char(' '));

// Looks up the compose form and runs its initFormUi() before handing it out, so slotReplyMessage()
// and slotForwardMessage() fill it only after that step. The result is null when the form manager
// has no such form or it is of another type, and both callers test for that.
OvFormNewSmsBox *composeForm()
{
    auto *form = qobject_cast<OvFormNewSmsBox *>(GetFormManager()->GetOvForm(OvForms::NewSmsBox));
    if (form)
        form->initFormUi();
    return form;
}
} // namespace

OvFormSmsRead::OvFormSmsRead(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSmsReadNameId));
}

void OvFormSmsRead::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSmsRead"), QStringLiteral("OvFormSmsRead::GenerateFormCtrl load ui file failed"));
}

void OvFormSmsRead::bindFormCtrlToWidget()
{
    m_pLabelContentTime = child<QLabel>("labelContentTime");
    m_pBrowserContent = child<QTextBrowser>("textBrowserContent");
    m_pButtonReply = child<QPushButton>("pushButtonReply");
    m_pButtonForward = child<QPushButton>("pushButtonForward");
    m_pButtonSave = child<QPushButton>("pushButtonSave");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    // Outside text: never read as markup, never followed as a link.
    if (m_pLabelContentTime)
        m_pLabelContentTime->setTextFormat(Qt::PlainText);
    if (m_pBrowserContent) {
        m_pBrowserContent->setOpenLinks(false);
        m_pBrowserContent->setOpenExternalLinks(false);
        m_pBrowserContent->setAcceptRichText(false);
    }
}

void OvFormSmsRead::bindCtrlSlot()
{
    if (m_pButtonSave)
        connect(m_pButtonSave, &QPushButton::clicked, this, [this] { slotSaveNumber(); });
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, [this] { slotCancel(); });
    if (m_pButtonForward)
        connect(m_pButtonForward, &QPushButton::clicked, this, [this] { slotForwardMessage(); });
    if (m_pButtonReply)
        connect(m_pButtonReply, &QPushButton::clicked, this, [this] { slotReplyMessage(); });
}

void OvFormSmsRead::bindServiceSignal()
{
    if (auto *bean = getSmsReadBean()) {
        connect(bean, &OvServiceSmsBeanForUiRead::signalSmsAllReaded, this, [this] { slotShowSIMReady(); });
        connect(bean, &OvServiceSmsBeanForUiRead::signalSIMRemoved, this, [this] { slotShowSIMRemoved(); });
    }
}

void OvFormSmsRead::initFormCtrl()
{
    // The two SIM signals only report later changes, so the starting state is read from the bean
    // here. Without a bean Reply and Forward start disabled.
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    setButtonStatus(bean && bean->m_SmsReady);
}

void OvFormSmsRead::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    SetButtonText(m_pButtonReply, GetWording(QStringLiteral("SmsBoxForm_pushButtonReply_Str")));
    SetButtonText(m_pButtonForward, GetWording(QStringLiteral("SmsBoxForm_pushButtonForward_Str")));
    SetButtonText(m_pButtonSave, GetWording(QStringLiteral("SmsBoxForm_pushButtonSave_Str")));
    SetButtonText(m_pButtonCancel, GetWording(QStringLiteral("SmsSimListForm_Read_pushButtonBack_Str")));
    // The heading mixes translated wording with message values, so a language change has to
    // rebuild it from the kept fields.
    showHeading(m_WordingId);
}

QString OvFormSmsRead::heading(const QString &wordingId)
{
    // An empty id skips the lookup and leaves the wording out. The parts are joined as they are:
    // wording "From: ", party "555" and time "12:00" give "From: 555", then 24 blanks, then
    // "12:00". A space between wording and party must therefore come from the wording itself.
    const QString wording = wordingId.isEmpty() ? QString() : GetWording(wordingId);
    return wording + m_Party + kHeadingGap + m_Time;
}

void OvFormSmsRead::showHeading(const QString &wordingId)
{
    SetLabelText(m_pLabelContentTime, heading(wordingId));
}

void OvFormSmsRead::showContentInfoWithNumber(QString wordingId, QString party, QString number, QString time, QString text)
{
    // The fields are stored before the heading is shown because heading() reads m_Party and m_Time
    // rather than taking them as arguments. The buttons and a later translation work from the same
    // fields.
    m_WordingId = wordingId;
    m_Party = party;
    m_Number = number;
    m_Time = time;
    m_Content = text;
    showHeading(m_WordingId);
    if (m_pBrowserContent)
        m_pBrowserContent->setPlainText(text);
}

void OvFormSmsRead::showContentInfo(QString wordingId, QString party, QString time, QString text)
{
    // The party also serves as the number, so a caller that has a contact's name to show must use
    // showContentInfoWithNumber() instead, or Reply and Save would get the name.
    showContentInfoWithNumber(wordingId, party, party, time, text);
}

void OvFormSmsRead::showContentInfo(QString party, QString time, QString text)
{
    m_Party = party;
    m_Number = party;
    m_Time = time;
    m_Content = text;
    showHeading(QString());
    if (m_pBrowserContent)
        m_pBrowserContent->setPlainText(text);
}

void OvFormSmsRead::showContentInfoClass0Sms(bool class0, QString wordingId, QString party, QString time, QString text)
{
    // Kept for slotCancel(), which picks the way back by it and then clears it.
    m_Class0 = class0;
    showContentInfo(wordingId, party, time, text);
}

// Only Reply and Forward depend on the SIM being ready. Save and Back are left alone here and stay
// usable without a card.
void OvFormSmsRead::setButtonStatus(bool enabled)
{
    SetCtrlEnabled(m_pButtonReply, enabled);
    SetCtrlEnabled(m_pButtonForward, enabled);
}

void OvFormSmsRead::slotShowSIMReady() { setButtonStatus(true); }
void OvFormSmsRead::slotShowSIMRemoved() { setButtonStatus(false); }

void OvFormSmsRead::slotReplyMessage()
{
    // The SMS page switches to the compose form first, then composeForm() prepares it, and the
    // reply data goes in last.
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::NewSmsBox);
    if (OvFormNewSmsBox *compose = composeForm())
        compose->initFormReply(m_Number);
}

void OvFormSmsRead::slotForwardMessage()
{
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::NewSmsBox);
    // Only the message text is passed on, neither the number nor the party.
    if (OvFormNewSmsBox *compose = composeForm())
        compose->initFormForward(m_Content);
}

void OvFormSmsRead::slotSaveNumber()
{
    if (OvFormMain *main = OvSmsForms::mainWindow())
        main->slotSmsSaveButtonClicked(m_Number);
}

void OvFormSmsRead::slotCancel()
{
    OvFormSms *page = OvSmsForms::smsPage();
    // An ordinary message was opened from the SIM list, so Back returns there and the main window
    // stays as it is.
    if (!m_Class0) {
        if (page)
            page->ShowSmsBox(OvForms::SmsSimList);
        return;
    }
    // Cleared before leaving, so that the next ordinary message goes back to the SIM list again.
    // The main window then returns to its earlier form and the SMS page to the box it showed
    // before. The main window's step does not depend on the SMS page being there.
    m_Class0 = false;
    if (OvFormMain *main = OvSmsForms::mainWindow())
        main->slotBackToPreForm();
    if (page)
        page->ShowSmsBox(page->getPreFormId());
}
