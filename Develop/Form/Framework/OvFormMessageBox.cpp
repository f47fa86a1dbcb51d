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
#include <QTimerEvent>

double OvFormMessageBox::m_TimeScale = 1.0;
QStringList OvFormMessageBox::m_RecentTexts;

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

void OvFormMessageBox::initFormCtrl()
{
    if (m_pLabelMessage)
        m_pLabelMessage->setWordWrap(true);
    centerWindow();
    setWindowTitle(GetWording(QStringLiteral("MainForm_mainformTitle_Str")));
}

void OvFormMessageBox::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    if (m_WordingType == OvMsgBoxWordingYesNo) {
        SetButtonText(m_pButtonOK, GetWording(QStringLiteral("MessageboxForm_pushButtonYes_Str")));
        SetButtonText(m_pButtonCancel, GetWording(QStringLiteral("MessageboxForm_pushButtonNo_Str")));
    }
}

// ---- entry points

OvFormMessageBox *OvFormMessageBox::box(FormId id)
{
    return qobject_cast<OvFormMessageBox *>(OvTopFormManager::GetInstance()->GetOvForm(id));
}

int OvFormMessageBox::runBlocking(OvFormMessageBox &box)
{
    QPointer<OvFormMessageBox> alive(&box);
    box.m_Answering = true;
    const int result = box.exec() == QDialog::Accepted ? ResultAccepted : ResultRejected;
    if (!alive)
        return result;
    box.m_Answering = false;
    // The notices that came while the user answered this one, each in turn.
    while (alive && !alive->m_Kept.isEmpty()) {
        const KeptNotice next = alive->m_Kept.takeFirst();
        if (!prepareWarning(next.formId, next.text, next.buttons, next.wordingType, next.title ? &*next.title : nullptr))
            break;
        alive->m_Answering = true;
        alive->exec();
        if (alive)
            alive->m_Answering = false;
    }
    return result;
}

bool OvFormMessageBox::keepForLater(FormId formId, const QString &text, int buttons, OvMsgBoxWordingType wordingType,
                                    const QString *title)
{
    OvFormMessageBox *form = box(formId);
    if (!form || !form->m_Answering || buttons != OvMsgBoxOk)
        return false;
    // The same notice again while it shows or waits its turn is told once.
    const auto same = [&](const KeptNotice &kept) { return kept.text == text; };
    if (form->messageText() == text || std::any_of(form->m_Kept.cbegin(), form->m_Kept.cend(), same))
        return true;
    form->m_Kept.append({formId, text, buttons, wordingType, title ? std::optional<QString>(*title) : std::nullopt});
    return true;
}

OvFormMessageBox *OvFormMessageBox::prepareWarning(FormId formId, const QString &text, int buttons,
                                                   OvMsgBoxWordingType wordingType, const QString *title)
{
    OvFormMessageBox *form = box(formId);
    if (!form)
        return nullptr;
    form->killTimerWhenClose();
    form->m_WordingType = wordingType;
    form->initFormUi();
    form->setButtons(buttons);
    if (title)
        form->setMessageBoxTitel(*title);
    form->setMessageText(text);
    form->moveToMainWindowCenter();
    // After the title and the text: a wording id of the form naming either wins.
    form->translateFormCtrl();
    return form;
}

int OvFormMessageBox::Warning(const QString &text, int buttons, OvMsgBoxWordingType wordingType, FormId formId)
{
    const QString title = OvLanguageTool::GetInstance()->GetWording(QStringLiteral("Warning_Title_Alert_str"));
    if (keepForLater(formId, text, buttons, wordingType, &title))
        return ResultAccepted; // its only button, once the user gets to it
    OvFormMessageBox *form = prepareWarning(formId, text, buttons, wordingType, &title);
    return form ? runBlocking(*form) : ResultRejected;
}

int OvFormMessageBox::Warning(const QString &text, const QString &title, int buttons, OvMsgBoxWordingType wordingType)
{
    if (keepForLater(OvForms::MessageBox, text, buttons, wordingType, &title))
        return ResultAccepted;
    OvFormMessageBox *form = prepareWarning(OvForms::MessageBox, text, buttons, wordingType, &title);
    return form ? runBlocking(*form) : ResultRejected;
}

int OvFormMessageBox::WarningWithTimeOut(const QString &text, int buttons, OvMsgBoxWordingType wordingType, int ms)
{
    OvFormMessageBox *form = prepareWarning(OvForms::MessageBox, text, buttons, wordingType, nullptr);
    if (!form)
        return ResultRejected;
    if (ms > 0) {
        form->setTimeout(static_cast<unsigned>(ms));
        form->show();
    }
    return runBlocking(*form);
}

void OvFormMessageBox::Information(const QString &text, int buttons, int ms)
{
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
    if (form && form->isModal()) {
        form->setModal(false);
        form->hide();
    }
}

// ---- instance operations

void OvFormMessageBox::setButtons(int buttons)
{
    hideAllButton();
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
    if (m_RecentTexts.size() > kRecentTexts)
        m_RecentTexts.removeFirst();
    ensurePolished();
    adjustSize();
    // A wrapped text learns its line count only once the label has its width: the
    // label is given the height of all its lines, so none is cut off.
    if (m_pLabelMessage && m_pLabelMessage->wordWrap()) {
        if (layout())
            layout()->activate();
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

void OvFormMessageBox::setTimeout(unsigned ms)
{
    if (m_TimerId != 0) {
        WriteLog(QStringLiteral("OvFormMessageBox::setTimeout timer conflict text=") + messageText());
        killTimer(m_TimerId);
        m_TimerId = 0;
    }
    if (ms != 0) {
        const int scaled = qMax(1, qRound(ms * m_TimeScale));
        m_TimerId = startTimer(scaled);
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
    m_ClosingByItself = true;
    closeDiagWithAccept();
    killTimer(m_TimerId);
    m_TimerId = 0;
    clearContactPic();
}

void OvFormMessageBox::hideEvent(QHideEvent *event)
{
    if (m_ClosingByItself)
        OvClickGuard::afterClose(frameGeometry());
    else
        OvClickGuard::afterClickClose(frameGeometry());
    m_ClosingByItself = false;
    OvFormBase::hideEvent(event);
}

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
        move(frame.center().x() - width() / 2, frame.center().y() - height() / 2);
        return;
    }
    centerWindow();
}

void OvFormMessageBox::setContactPic(QPixmap &pixmap)
{
    if (!m_pLabelContactPic || pixmap.isNull())
        return;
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
