// Steps the SMS list forms share (see the header).
#include "OvSmsFormKit.h"

#include "FormMain/OvFormMain.h"
#include "FormPhoneBook/OvFormProgress.h"
#include "FormSms/OvFormNewSmsBox.h"
#include "OvFileDialogFolder.h"
#include "OvFormMessageBox.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvTopFormManager.h"

#include <QFontMetrics>

// Gives the compose form after resetting it, or null when the manager has no form of that type, so
// callers must check. Showing it is left to them.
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
    // Only exactly 100 ends the display; every other value brings the form up again.
    if (bean->m_SmsProgressValue == 100) {
        progress->hide();
        return;
    }
    progress->initFormUi();
    progress->show();
    auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Main));
    // The position is reckoned from the main form, so with that form absent or hidden the progress
    // form stays where it is. The move comes after initFormUi because it uses the form's size.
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
    // With replace, a wording that lacks a marker is simply shown without that number.
    text.replace(QStringLiteral("%1"), QString::number(done)).replace(QStringLiteral("%2"), QString::number(notDone));
    OvFormMessageBox::Information(text, OvMsgBoxOkClose, kNoticeMs);
}

// The wording decides the form. "%1 chars, %2 parts" with 12, 3 and 1 gives "12 chars, 1 parts"
// and leaves storage out; a wording without "%1", such as "Length ", gives "Length 12/3/1".
QString OvSmsFormKit::countText(const QString &wording, int characters, int storage, int parts)
{
    QString text = wording;
    if (text.contains(QLatin1String("%1")))
        return text.replace(QStringLiteral("%1"), QString::number(characters)).replace(QStringLiteral("%2"), QString::number(parts));
    return text + QStringLiteral("%1/%2/%3").arg(characters).arg(storage).arg(parts);
}

// The first line tells one outcome: a problem goes before a cancellation, and that before the
// plain result. Lines on SIM refusals and on skipped lines follow only when there were some.
QString OvSmsFormKit::restoreText(const OvSmsRestoreOutcome &outcome,
                                  const std::function<QString(const QString &)> &wording)
{
    QStringList parts;
    if (!outcome.problemId.isEmpty()) {
        const QString problem = wording(outcome.problemId);
        // Calling arg on text without a marker makes Qt print a warning, so the number is filled
        // in only where the wording has a place for it.
        parts << (problem.contains(QLatin1String("%1")) ? problem.arg(outcome.taken) : problem);
    } else if (outcome.cancelled) {
        parts << wording(QStringLiteral("Warning_SmsRestore_Cancelled_Str")).arg(outcome.taken);
    } else
        parts << wording(QStringLiteral("Warning_SmsRestore_Result_Str"))
                     .arg(QString::number(outcome.taken), QString::number(outcome.present));
    if (outcome.simRefused > 0)
        parts << wording(QStringLiteral("Warning_SmsRestore_SimRefused_Str")).arg(outcome.simRefused);
    if (!outcome.skippedLines.isEmpty()) {
        // A long run of damaged lines is named by its first few.
        constexpr int kNamed = 10;
        QStringList lines;
        for (int i = 0; i < outcome.skippedLines.size() && i < kNamed; ++i)
            lines << QString::number(outcome.skippedLines[i]);
        // With 12 skipped lines the text gives the count 12, names the first ten and ends in the
        // ellipsis.
        if (outcome.skippedLines.size() > kNamed)
            lines << QStringLiteral("\u2026");
        parts << wording(QStringLiteral("Warning_SmsRestore_Skipped_Str"))
                     .arg(QString::number(outcome.skippedLines.size()), lines.join(QStringLiteral(", ")));
    }
    return parts.join(QLatin1Char('\n'));
}

// The outcome reaches told on each path: at once with false when there is no bean or start
// refuses, otherwise from the finish signal. The connection is made before start runs, so an early
// signal is not missed, and with the form as its context it ends when the form is destroyed.
void OvSmsFormKit::exportToFile(OvFormBase &form, const std::function<bool()> &start,
                                const std::function<void(bool)> &told)
{
    const OvServiceSmsBeanForUiRead *bean = OvFormBase::getSmsReadBean();
    if (!bean) {
        told(false);
        return;
    }
    // Queued: the box waits for the user after the service finished its signal.
    const auto ended = QObject::connect(bean, &OvServiceSmsBeanForUiRead::signalSmsExportFinished, &form, told,
                                        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    if (start())
        return;
    // Otherwise the waiting connection would answer for the next export as well.
    QObject::disconnect(ended);
    told(false);
}

// True means only that the import was started; the result comes later through ended and the
// message box. On false neither of them happens, so the caller has to deal with that itself.
bool OvSmsFormKit::restoreFromFile(OvFormBase &form, OvServiceSmsInterface *service, const QString &file,
                                   const std::function<void()> &ended)
{
    const OvServiceSmsBeanForUiRead *bean = OvFormBase::getSmsReadBean();
    if (!service || !bean || file.isEmpty())
        return false;
    auto told = QObject::connect(
        bean, &OvServiceSmsBeanForUiRead::signalSmsRestoreFinished, &form,
        [&form, bean, ended] {
            // Runs before the message box, so the caller's clean-up does not wait for the user. An
            // empty function is allowed.
            if (ended)
                ended();
            const OvSmsRestoreOutcome &outcome = bean->m_Restore;
            const QString text =
                restoreText(outcome, [&form](const QString &id) { return form.GetWording(id); });
            // Only a restore with nothing to report gets the notice with a time limit; a problem,
            // a cancellation, a SIM refusal or a skipped line makes it a warning.
            if (outcome.problemId.isEmpty() && !outcome.cancelled && outcome.simRefused == 0 && outcome.skippedLines.isEmpty())
                OvFormMessageBox::Information(text, OvMsgBoxOkClose, kNoticeMs);
            else
                OvFormMessageBox::Warning(text, OvMsgBoxOk);
        },
        // Queued: the box waits for the user after the service finished its signal.
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    if (service->importSmsFromTxtFile(file))
        return true;
    // Left connected, it would report the next restore a second time.
    QObject::disconnect(told);
    return false;
}

// " Bob ;;Ann; " becomes "Bob, Ann". Names made of blanks survive the split and turn empty only by
// trimming, hence the second removal.
QString OvSmsFormKit::chatTitle(const QString &names)
{
    QStringList members = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &member : members)
        member = member.trimmed();
    members.removeAll(QString());
    return members.join(QLatin1String(", "));
}

QString OvSmsFormKit::chatTitle(const QString &names, const QFontMetrics &metrics, int width)
{
    // A width worked out as negative in a very narrow window counts as 0.
    return metrics.elidedText(chatTitle(names), Qt::ElideRight, std::max(width, 0));
}
