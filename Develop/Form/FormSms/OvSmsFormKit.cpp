// Steps the SMS list forms share (see the header).
#include "OvSmsFormKit.h"

#include "FormMain/OvFormMain.h"
#include "FormPhoneBook/OvFormProgress.h"
#include "FormSms/OvFormNewSmsBox.h"
#include "OvFileDialogFolder.h"
#include "OvFormMessageBox.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvTopFormManager.h"

OvFormNewSmsBox *OvSmsFormKit::composeForm()
{
    auto *form = qobject_cast<OvFormNewSmsBox *>(GetFormManager()->GetOvForm(OvForms::NewSmsBox));
    if (form)
        form->initFormUi();
    return form;
}

void OvSmsFormKit::followProgress()
{
    const OvServiceSmsBeanForUiRead *bean = OvFormBase::getSmsReadBean();
    auto *progress = qobject_cast<OvFormProgress *>(GetFormManager()->GetOvForm(OvForms::Progress));
    if (!bean || !progress)
        return;
    if (bean->m_SmsProgressValue == 100) {
        progress->hide();
        return;
    }
    progress->initFormUi();
    progress->show();
    auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Main));
    if (main && main->isVisible())
        progress->move(main->getPopUpWindowShowPos(progress->size()));
}

QString OvSmsFormKit::chooseTextFile(QWidget *parent, bool save)
{
    return OvFileDialogFolder::chooseTextFile(parent, save);
}

void OvSmsFormKit::showResult(const QString &wording, int done, int notDone)
{
    QString text = wording;
    text.replace(QStringLiteral("%1"), QString::number(done)).replace(QStringLiteral("%2"), QString::number(notDone));
    OvFormMessageBox::Information(text, OvMsgBoxOkClose, kNoticeMs);
}

QString OvSmsFormKit::countText(const QString &wording, int characters, int storage, int parts)
{
    QString text = wording;
    if (text.contains(QLatin1String("%1")))
        return text.replace(QStringLiteral("%1"), QString::number(characters)).replace(QStringLiteral("%2"), QString::number(parts));
    return text + QStringLiteral("%1/%2/%3").arg(characters).arg(storage).arg(parts);
}
