// Warnings, self-closing notices and SMS notices on the three message-box instances.
#include "OvFormMessageBox.h"

#include "OvClickGuard.h"
#include "OvConfigKeys.h"
#include "OvLanguageTool.h"
#include "OvTopFormManager.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>

// Applied in setTimeout when a timer starts, so a change does not touch a timer already running.
double OvFormMessageBox::m_TimeScale = 1.0;
// Shared by all instances, as is the count below: the texts of the warning box and the SMS boxes
// end up in one list.
QStringList OvFormMessageBox::m_RecentTexts;
int OvFormMessageBox::m_ClosedCount = 0;

namespace {

constexpr int kSmsNoticeMs = 3000;

} // namespace

OvFormMessageBox::OvFormMessageBox(OvFormBase *parent)
    : OvFormBase(parent)
{
    EnableDrag(true);
    setObjectName(OvTopFormManager::GetFormObjName(OvForms::kMessageBoxNameId));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setTransparentBackground(OvConfig::text(OvConfigKey::UiPlatform) !=
                             QLatin1String("T52Q"));
    m_EnableFadeAnimation = animationSwitch(QStringLiteral("EnableFadeAnimation"));
    // Read once here, so a later change of the setting does not reach a box that already exists.
    m_IsDisplayAlways =
        OvConfig::isOn({OvConfigSection::Public, QStringLiteral("IsMessageInfoBoxDisplayAlways")});
}

void OvFormMessageBox::SetTimeScale(double scale)
{
    m_TimeScale = scale;
}

QStringList OvFormMessageBox::RecentTexts()
{
    return m_RecentTexts;
}

int OvFormMessageBox::ClosedCount()
{
    return m_ClosedCount;
}

// ---- build steps

void OvFormMessageBox::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormMessageBox"), QStringLiteral("OvFormMessageBox:: load ui file failed"));
}

void OvFormMessageBox::bindFormCtrlToWidget()
{
    m_pButtonOK = child<QPushButton>("pushButtonOK");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonClose = child<QPushButton>("pushButtonClose");
    m_pLabelMessage = child<QLabel>("labelMessage");
    // Messages quote outside text (names, numbers, message texts): never markup.
    if (m_pLabelMessage)
        m_pLabelMessage->setTextFormat(Qt::PlainText);
    m_pLabelTitle = child<QLabel>("labelMessageboxTitle");
    m_pLabelContactPic = child<QLabel>("labelContactPic");
}

void OvFormMessageBox::bindCtrlSlot()
{
    if (m_pButtonClose)
        connect(m_pButtonClose, &QPushButton::clicked, this, &OvFormMessageBox::slotReject);
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, &OvFormMessageBox::slotReject);
    if (m_pButtonOK)
        connect(m_pButtonOK, &QPushButton::clicked, this, &OvFormMessageBox::slotAccept);
}

// Word wrap has to be on before a text is set: setMessageText works out the label's height only
// for a wrapping label.
void OvFormMessageBox::initFormCtrl()
{
    if (m_pLabelMessage)
        m_pLabelMessage->setWordWrap(true);
    centerWindow();
    setWindowTitle(GetWording(QStringLiteral("MainForm_mainformTitle_Str")));
}

void OvFormMessageBox::translateFormCtrl()
{
    // The base class goes first, since it would otherwise put the form's own button texts back
    // over Yes and No. m_WordingType must be set before this runs.
    OvFormBase::translateFormCtrl();
    if (m_WordingType == OvMsgBoxWordingYesNo) {
        SetButtonText(m_pButtonOK, GetWording(QStringLiteral("MessageboxForm_pushButtonYes_Str")));
        SetButtonText(m_pButtonCancel, GetWording(QStringLiteral("MessageboxForm_pushButtonNo_Str")));
    }
}

// ---- entry points

OvFormMessageBox *OvFormMessageBox::box(FormId id)
{
    // Null when the registry has no such form or the form is of another class; the callers test
    // for it.
    return qobject_cast<OvFormMessageBox *>(OvTopFormManager::GetInstance()->GetOvForm(id));
}

// Runs the box's own event loop until it is closed. m_Answering is set for exactly that span and
// is what makes keepForLater hold other notices back.
int OvFormMessageBox::runBlocking(OvFormMessageBox &box)
{
    // Anything may happen while the nested loop runs, even the deletion of the box; the flag is
    // reset only if the box still exists.
    QPointer<OvFormMessageBox> alive(&box);
    box.m_Answering = true;
    const int result = box.exec() == QDialog::Accepted ? ResultAccepted : ResultRejected;
    if (alive)
        alive->m_Answering = false;
    return result;
}

// True tells the caller to leave the box alone, whether the notice was queued, dropped as a repeat
// or refused. False means that the box is free or does not exist, and the caller goes on by
// itself.
bool OvFormMessageBox::keepForLater(FormId formId, const KeptNotice &notice)
{
    OvFormMessageBox *form = box(formId);
    if (!form || !form->m_Answering)
        return false;
    // The box's loop runs already: a question could not be answered, and showing it
    // would put its buttons on the answer the user owes the box.
    if (notice.isWarning && notice.buttons != OvMsgBoxOk) {
        form->WriteLog(QStringLiteral("OvFormMessageBox: a question asked while another waits for its answer is refused: ") +
                           notice.text,
                       Ov_LOG_WARNING);
        return true;
    }
    // The same notice again while it shows or waits its turn is told once.
    const auto same = [&](const KeptNotice &kept) { return kept.text == notice.text; };
    if (form->messageText() == notice.text || std::any_of(form->m_Kept.cbegin(), form->m_Kept.cend(), same))
        return true;
    form->m_Kept.append(notice);
    return true;
}

// Shows one notice per call. When that one is hidden, hideEvent schedules the next call, so the
// queue empties one by one. If the box is busy or visible nothing is lost: the notice stays queued
// until the next hide.
void OvFormMessageBox::showKept()
{
    if (m_Answering || isVisible() || m_Kept.isEmpty())
        return;
    // Taken off the queue before it is shown, because runBlocking below spins an event loop in
    // which this method can be called again.
    const KeptNotice next = m_Kept.takeFirst();
    prepareWarning(this, next.text, next.buttons, next.wordingType, next.title ? &*next.title : nullptr);
    if (next.isWarning) {
        runBlocking(*this); // its caller had its answer when it asked
        return;
    }
    // A notice from Information may stay up if the box is so configured; one from
    // WarningWithTimeOut closes after its time regardless, as it does when shown directly.
    if (next.mayStay)
        setMessageBoxDisplayTime(*this, next.ms);
    else if (next.ms > 0)
        setTimeout(static_cast<unsigned>(next.ms));
    // EndModel recognises a notice it may close by this modal flag.
    setModal(true);
    show();
}

OvFormMessageBox *OvFormMessageBox::prepareWarning(OvFormMessageBox *form, const QString &text, int buttons,
                                                   OvMsgBoxWordingType wordingType, const QString *title)
{
    if (!form)
        return nullptr;
    // A timer left from an earlier notice would otherwise fire during the warning and accept it in
    // the user's place.
    form->killTimerWhenClose();
    // Set before the form is built and translated, since translateFormCtrl picks the button texts
    // by it.
    form->m_WordingType = wordingType;
    form->initFormUi();
    form->setButtons(buttons);
    if (title)
        form->setMessageBoxTitel(*title);
    // The text resizes the box, so the centring has to follow it.
    form->setMessageText(text);
    form->moveToMainWindowCenter();
    // After the title and the text: a wording id of the form naming either wins.
    form->translateFormCtrl();
    return form;
}

// Blocks until the user answers, unless the box already waits for an answer. Then OK alone gives
// ResultAccepted at once and the warning is shown later, while OK with Cancel (1 + 2 = 3) gives
// ResultRejected and is not shown.
int OvFormMessageBox::Warning(const QString &text, int buttons, OvMsgBoxWordingType wordingType, FormId formId)
{
    const QString title = OvLanguageTool::GetInstance()->GetWording(QStringLiteral("Warning_Title_Alert_str"));
    if (keepForLater(formId, {text, buttons, wordingType, title}))
        return buttons == OvMsgBoxOk ? ResultAccepted : ResultRejected; // OK: its only button, once shown
    OvFormMessageBox *form = prepareWarning(box(formId), text, buttons, wordingType, &title);
    return form ? runBlocking(*form) : ResultRejected;
}

int OvFormMessageBox::Warning(const QString &text, const QString &title, int buttons, OvMsgBoxWordingType wordingType)
{
    if (keepForLater(OvForms::MessageBox, {text, buttons, wordingType, title}))
        return buttons == OvMsgBoxOk ? ResultAccepted : ResultRejected;
    OvFormMessageBox *form = prepareWarning(box(OvForms::MessageBox), text, buttons, wordingType, &title);
    return form ? runBlocking(*form) : ResultRejected;
}

// Blocks like Warning, but a positive ms closes the box by timer, and since timerEvent accepts,
// running out of time returns ResultAccepted. With ms of zero or less it waits for the user.
int OvFormMessageBox::WarningWithTimeOut(const QString &text, int buttons, OvMsgBoxWordingType wordingType, int ms)
{
    // With a time it is a notice: it waits its turn and accepts itself when shown.
    if (keepForLater(OvForms::MessageBox, {text, buttons, wordingType, std::nullopt, ms <= 0, ms, false}))
        return ms > 0 || buttons == OvMsgBoxOk ? ResultAccepted : ResultRejected;
    OvFormMessageBox *form = prepareWarning(box(OvForms::MessageBox), text, buttons, wordingType, nullptr);
    if (!form)
        return ResultRejected;
    if (ms > 0) {
        form->setTimeout(static_cast<unsigned>(ms));
        form->show();
    }
    return runBlocking(*form);
}

// Returns at once, without an answer. An ms of 0 starts no timer, so a button or EndModel has to
// end the notice.
void OvFormMessageBox::Information(const QString &text, int buttons, int ms)
{
    // Over a warning that waits for its answer, the notice would replace its text and
    // its timer would answer it: it comes after.
    if (keepForLater(OvForms::MessageBox, {text, buttons, OvMsgBoxWordingForm, std::nullopt, false, ms, true}))
        return;
    OvFormMessageBox *form = box(OvForms::MessageBox);
    if (!form)
        return;
    form->m_WordingType = OvMsgBoxWordingForm;
    form->initFormUi();
    form->setButtons(buttons);
    form->setMessageText(text);
    form->setModal(true);
    form->moveToMainWindowCenter();
    form->translateFormCtrl();
    setMessageBoxDisplayTime(*form, ms);
    form->show();
}

void OvFormMessageBox::informSmsMessage(const QString &text, FormId formId, int ms)
{
    informSmsMessageWithPic(text, QPixmap(), formId, ms);
}

// A null picture leaves the picture label as it is.
void OvFormMessageBox::informSmsMessageWithPic(const QString &text, QPixmap pixmap, FormId formId, int ms)
{
    // Does not go through keepForLater: a second SMS notice arriving while the first shows takes
    // over the same box and replaces its text.
    OvFormMessageBox *form = box(formId);
    if (!form)
        return;
    form->initFormUi();
    form->setButtons(OvMsgBoxOk);
    form->setMessageText(text);
    form->setModal(true);
    form->moveToMainWindowCenter();
    if (!pixmap.isNull())
        form->setContactPic(pixmap);
    setMessageBoxDisplayTime(*form, ms);
    form->show();
}

void OvFormMessageBox::InformNewSms(const QString &text)
{
    informSmsMessage(text, OvForms::MessageBoxNewSms, kSmsNoticeMs);
}

void OvFormMessageBox::InformSentReport(const QString &text)
{
    informSmsMessage(text, OvForms::MessageBoxSentReport, kSmsNoticeMs);
}

void OvFormMessageBox::informNewSmsWithPic(const QString &text, QPixmap pixmap)
{
    informSmsMessageWithPic(text, pixmap, OvForms::MessageBoxNewSms, kSmsNoticeMs);
}

void OvFormMessageBox::EndModel()
{
    OvFormMessageBox *form = box(OvForms::MessageBox);
    if (!form)
        return;
    // A notice that only this call ends and that still waits its turn is not shown at
    // all; a warning waiting for the user's answer is not this call's to close.
    form->m_Kept.removeIf([](const KeptNotice &kept) { return !kept.isWarning && kept.buttons == OvMsgBoxNone && kept.ms == 0; });
    if (form->m_Answering)
        return;
    // The flag is dropped with the hide, so a repeated call finds nothing to close. The hide still
    // passes through hideEvent, which counts it and brings up the next kept notice.
    if (form->isModal()) {
        form->setModal(false);
        form->hide();
    }
}

// ---- instance operations

void OvFormMessageBox::setButtons(int buttons)
{
    hideAllButton();
    // The value 8 is a bit of its own, not the sum of the others, and it wins over them. 5 is 1 +
    // 4 and shows OK and Close; 0 leaves all three hidden.
    if (buttons & OvMsgBoxAll) {
        showAllButton();
        return;
    }
    setButtonVisible(m_pButtonOK, buttons & OvMsgBoxOk);
    setButtonVisible(m_pButtonCancel, buttons & OvMsgBoxCancel);
    setButtonVisible(m_pButtonClose, buttons & OvMsgBoxClose);
}

void OvFormMessageBox::setButtonVisible(QAbstractButton *button, bool visible)
{
    if (button)
        button->setVisible(visible);
}

void OvFormMessageBox::showAllButton()
{
    setButtonVisible(m_pButtonOK, true);
    setButtonVisible(m_pButtonCancel, true);
    setButtonVisible(m_pButtonClose, true);
}

void OvFormMessageBox::hideAllButton()
{
    setButtonVisible(m_pButtonOK, false);
    setButtonVisible(m_pButtonCancel, false);
    setButtonVisible(m_pButtonClose, false);
}

void OvFormMessageBox::setMessageText(const QString &text)
{
    // A wording id handed over without its look-up is shown as its wording: the user
    // reads words, and the log names the caller's slip.
    const QString wording = text.contains(QLatin1Char(' ')) ? QString() : GetWording(text);
    if (!wording.isEmpty())
        WriteLog(QStringLiteral("OvFormMessageBox: wording id shown without look-up: ") + text, Ov_LOG_WARNING);
    const QString shown = wording.isEmpty() ? text : wording;
    SetLabelText(m_pLabelMessage, shown);
    constexpr int kRecentTexts = 16;
    m_RecentTexts.append(shown);
    // The 17th text pushes out the oldest.
    if (m_RecentTexts.size() > kRecentTexts)
        m_RecentTexts.removeFirst();
    // The style sheet has to be applied first, or the sizes would be computed with the wrong font.
    ensurePolished();
    adjustSize();
    // A wrapped text learns its line count only once the label has its width: the
    // label is given the height of all its lines, so none is cut off.
    if (m_pLabelMessage && m_pLabelMessage->wordWrap()) {
        if (layout())
            layout()->activate();
        // Set afresh for each text, so a short text after a long one lets the label shrink again;
        // the second adjustSize then fits the box to it.
        m_pLabelMessage->setMinimumHeight(m_pLabelMessage->heightForWidth(m_pLabelMessage->width()));
        adjustSize();
    }
}

QString OvFormMessageBox::messageText() const
{
    return m_pLabelMessage ? m_pLabelMessage->text() : QString();
}

void OvFormMessageBox::setMessageBoxTitel(const QString &text)
{
    SetLabelText(m_pLabelTitle, text);
}

// Restarts the self-close time; a running timer is stopped first, so at most one exists. Passing 0
// only stops it.
void OvFormMessageBox::setTimeout(unsigned ms)
{
    if (m_TimerId != 0) {
        WriteLog(QStringLiteral("OvFormMessageBox::setTimeout timer conflict text=") + messageText());
        killTimer(m_TimerId);
        m_TimerId = 0;
    }
    if (ms != 0) {
        // 3000 ms at scale 0.01 become 30 ms; 20 ms would round to 0 and are raised to 1.
        const int scaled = qMax(1, qRound(ms * m_TimeScale));
        m_TimerId = startTimer(scaled);
        // Kept beside the timer so that selfCloseLeftMs can tell the time left.
        m_SelfCloseAt = QDeadlineTimer(scaled);
    }
}

void OvFormMessageBox::setMessageBoxDisplayTime(OvFormMessageBox &box, int ms)
{
    if (ms != 0 && !box.m_IsDisplayAlways)
        box.setTimeout(static_cast<unsigned>(ms));
}

void OvFormMessageBox::killTimerWhenClose()
{
    if (m_TimerId != 0)
        killTimer(m_TimerId);
    m_TimerId = 0;
}

void OvFormMessageBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_TimerId || m_TimerId == 0)
        return;
    // Set before the close, because hideEvent reads it to tell a timed close from any other and
    // then resets it.
    m_ClosingByItself = true;
    closeDiagWithAccept();
    killTimer(m_TimerId);
    m_TimerId = 0;
    clearContactPic();
}

// Every way of closing ends here, so the count and the queue are handled in this one place. Only a
// close by the timer leaves m_ClosedCount unchanged.
void OvFormMessageBox::hideEvent(QHideEvent *event)
{
    if (m_ClosingByItself) {
        OvClickGuard::afterClose(frameGeometry());
    } else {
        OvClickGuard::afterClickClose(frameGeometry());
        ++m_ClosedCount;
    }
    m_ClosingByItself = false;
    OvFormBase::hideEvent(event);
    // The next notice that waited, once the closing warning's loop has returned.
    if (!m_Kept.isEmpty())
        QTimer::singleShot(0, this, &OvFormMessageBox::showKept);
}

// The timer is stopped before the close so it cannot fire on a box that is already answered.
void OvFormMessageBox::slotAccept()
{
    killTimerWhenClose();
    clearContactPic();
    closeDiagWithAccept();
}

void OvFormMessageBox::slotReject()
{
    killTimerWhenClose();
    clearContactPic();
    closeDiagWithReject();
}

// Escape and both Enter keys take the same path as the buttons, including the stopped timer and
// the cleared picture. Other keys are accepted too and so do not travel on to a parent widget.
void OvFormMessageBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        slotReject();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        slotAccept();
    event->accept();
}

void OvFormMessageBox::moveToMainWindowCenter()
{
    // The main window places pop-ups over itself once it exists; until then, and
    // while it is hidden, the screen centre.
    OvFormBase *main = OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Main);
    if (main && main->isVisible()) {
        const QRect frame = main->frameGeometry();
        // A main window centred at (960, 540) and a box of 400 by 200 give a top left corner of
        // (760, 440).
        move(frame.center().x() - width() / 2, frame.center().y() - height() / 2);
        return;
    }
    centerWindow();
}

void OvFormMessageBox::setContactPic(QPixmap &pixmap)
{
    if (!m_pLabelContactPic || pixmap.isNull())
        return;
    // Each scaling keeps the proportions, so the second one decides: in a label 60 wide and 80
    // high, a 400 by 400 picture becomes 80 by 80 and then 60 by 60. The caller's pixmap is
    // changed as well, being passed by reference.
    pixmap = pixmap.scaledToHeight(m_pLabelContactPic->height(), Qt::FastTransformation);
    pixmap = pixmap.scaledToWidth(m_pLabelContactPic->width(), Qt::FastTransformation);
    m_pLabelContactPic->setPixmap(pixmap);
    m_pLabelContactPic->show();
}

void OvFormMessageBox::clearContactPic()
{
    clearLabel(m_pLabelContactPic);
    SetCtrlVisible(m_pLabelContactPic, false);
}

void OvFormMessageBox::setTransparentBackground(bool on)
{
    setAttribute(Qt::WA_TranslucentBackground, on);
}
