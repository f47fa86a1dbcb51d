/*
 * Takes a network-unlock code and hands it out only when its length fits. Edits merely switch OK
 * on or off; slotInputOK() compares the length with the configured one, moves the text from the
 * field to m_UnlockCode and accepts the dialog. Cancel, close and Escape drop the code and reject.
 * The accepted code stays in the member after closing, so the caller reads it and then calls
 * forgetCodes().
 */
#include "OvFormInputLockNetCode.h"

#include "OvFormMessageBox.h"
#include "OvConfigValue.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OvFormInputLockNetCode::OvFormInputLockNetCode()
    : OvFormSimDialog(6)
{
}

int OvFormInputLockNetCode::requiredLength()
{
    return int(OvConfig::number({OvConfigSection::Public, QStringLiteral("InputCheckUnlockNetCodeLength")}, 16));
}

void OvFormInputLockNetCode::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormInputLockNetCode"),
                       QStringLiteral("OvFormInputLockNetCode::GenerateFormCtrl load ui file failed"));
}

void OvFormInputLockNetCode::bindFormCtrlToWidget()
{
    m_pButtonOK = child<QPushButton>("pushButtonOK");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonClose = child<QPushButton>("pushButtonClose");
    m_pLineEditUnlockCode = child<QLineEdit>("lineEditUnlockCode");
    m_pLabelImeiCode = child<QLabel>("labelIMEICode");
    m_pLabelLeftTimes = child<QLabel>("labelLeftTimes");
}

void OvFormInputLockNetCode::bindCtrlSlot()
{
    if (m_pButtonOK)
        connect(m_pButtonOK, &QPushButton::clicked, this, &OvFormInputLockNetCode::slotInputOK);
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, &OvFormInputLockNetCode::slotInputCancel);
    if (m_pButtonClose)
        connect(m_pButtonClose, &QPushButton::clicked, this, &OvFormInputLockNetCode::slotInputCancel);
    if (m_pLineEditUnlockCode)
        connect(m_pLineEditUnlockCode, &QLineEdit::textChanged, this, &OvFormInputLockNetCode::slotInputCodeChanged);
}

void OvFormInputLockNetCode::initFormCtrl()
{
    setPopUpFlags(false);
    setLimitChar(m_pLineEditUnlockCode, INPUT_CHECK_UNLOCK_CODE);
    // The field's textChanged comes only with an edit, so the state for an empty field is set by
    // hand here.
    SetCtrlEnabled(m_pButtonOK, false);
}

void OvFormInputLockNetCode::setUnlockLeftTimes(int n)
{
    m_TimesLeft = n;
    // A count the modem cannot tell (-1) leaves the code open.
    SetLabelText(m_pLabelLeftTimes, countText(QStringLiteral("SIM_Unlock_Times_Str"), n));
    if (n == 0 && m_pLineEditUnlockCode)
        m_pLineEditUnlockCode->setEnabled(false);
}

void OvFormInputLockNetCode::setIMEI(const QString &imei)
{
    m_Imei = imei;
    SetLabelText(m_pLabelImeiCode, imei);
}

void OvFormInputLockNetCode::forgetCodes()
{
    // clear() alone would release the characters as they are, so they are overwritten first. A
    // QString the caller took from getUnlockCode() keeps its own text.
    m_UnlockCode.fill(QChar(u'0'));
    m_UnlockCode.clear();
    clearLineEdit(m_pLineEditUnlockCode);
}

void OvFormInputLockNetCode::slotInputCodeChanged(const QString &text)
{
    // Any text enables OK; the length is judged later. With 16 required, 5 characters enable the
    // button but bring the warning.
    SetCtrlEnabled(m_pButtonOK, !text.isEmpty());
}

void OvFormInputLockNetCode::slotInputOK()
{
    const int length = requiredLength();
    const QString code = getLineEditText(m_pLineEditUnlockCode);
    // A wrong length leaves the dialog open and the typed text in place for correction;
    // m_UnlockCode is not touched.
    if (code.size() != length) {
        OvFormMessageBox::Warning(countText(QStringLiteral("Warning_Unlock_Input_str"), length), OvMsgBoxOk);
        return;
    }
    m_UnlockCode = code;
    clearLineEdit(m_pLineEditUnlockCode);
    closeDiagWithAccept();
}

void OvFormInputLockNetCode::slotInputCancel()
{
    clearLineEdit(m_pLineEditUnlockCode);
    m_UnlockCode.clear();
    closeDiagWithReject();
}

void OvFormInputLockNetCode::keyPressEvent(QKeyEvent *event)
{
    // Return does not look at the button's enabled state; the length check in slotInputOK() does
    // the holding back.
    if (event->key() == Qt::Key_Escape)
        slotInputCancel();
    else if (event->key() == Qt::Key_Return)
        slotInputOK();
    event->accept();
}
