/*
 * Takes the SIM PIN as typed and passes no judgement on it. OK copies the field to m_PinCode and
 * accepts, while cancel, close and Escape empty both and reject. The number of tries is kept in
 * m_TimesLeft as well as in the label, so that a change of language can write the count anew.
 */
#include "OvFormInputPin.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OvFormInputPin::OvFormInputPin()
    : OvFormSimDialog(3)
{
    m_EnableFadeAnimation = animationSwitch(QStringLiteral("EnableFadeAnimation"));
}

void OvFormInputPin::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormInputPin"), QStringLiteral("OvFormInputPin::GenerateFormCtrl load ui file failed"));
}

void OvFormInputPin::bindFormCtrlToWidget()
{
    m_pButtonOk = child<QPushButton>("pushButtonOk");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonClose = child<QPushButton>("pushButtonClose");
    m_pLineEditPin = child<QLineEdit>("lineEditPin");
    m_pLabelLeftTime = child<QLabel>("labelLeftTime");
    m_pLabelPinCode = child<QLabel>("labelPIncode");
    m_pLabelTitle = child<QLabel>("labelInputPinWinTitle");
}

void OvFormInputPin::bindCtrlSlot()
{
    if (m_pButtonOk)
        connect(m_pButtonOk, &QPushButton::clicked, this, &OvFormInputPin::slotInputPinOK);
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, &OvFormInputPin::slotInputPinCancel);
    if (m_pButtonClose)
        connect(m_pButtonClose, &QPushButton::clicked, this, &OvFormInputPin::slotInputPinCancel);
}

void OvFormInputPin::initFormCtrl()
{
    setPopUpFlags(true);
    prepareCodeField(m_pLineEditPin);
}

void OvFormInputPin::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    // The base translation deals with the form's texts first, then the count is written from
    // m_TimesLeft: 1 takes the wording for a single try, 3 goes through setPinTimesLeft().
    if (m_TimesLeft == 1)
        setPinLastTime(1, GetWording(QStringLiteral("InputPinForm_labelPINTimesLeftOnce_Str")));
    else
        setPinTimesLeft(m_TimesLeft);
}

void OvFormInputPin::setPinTimesLeft(int n)
{
    m_TimesLeft = n;
    SetLabelText(m_pLabelLeftTime, countText(QStringLiteral("InputPinForm_labelLeftTime_Str"), n));
}

void OvFormInputPin::setPinLastTime(int n, const QString &text)
{
    m_TimesLeft = n;
    // Works on a copy, as the wording is const. With n = 1, "%1 try" becomes "1 try"; a wording
    // without the mark is shown unchanged.
    SetLabelText(m_pLabelLeftTime, QString(text).replace(QStringLiteral("%1"), QString::number(n)));
}

void OvFormInputPin::setPincodeText(const QString &text)
{
    SetLabelText(m_pLabelPinCode, text);
}

void OvFormInputPin::setPurposeTexts(const QString &title, const QString &prompt, const QString &okText)
{
    SetLabelText(m_pLabelTitle, title);
    SetLabelText(m_pLabelPinCode, prompt);
    SetButtonText(m_pButtonOk, okText);
}

void OvFormInputPin::forgetCodes()
{
    m_PinCode.fill(QChar(u'0'));
    m_PinCode.clear();
    clearLineEdit(m_pLineEditPin);
}

void OvFormInputPin::clearPinLine()
{
    clearLineEdit(m_pLineEditPin);
}

void OvFormInputPin::slotInputPinOK()
{
    // Even an empty field is accepted here. The text also stays in the field after OK, until
    // clearPinLine() or forgetCodes() empties it.
    m_PinCode = getLineEditText(m_pLineEditPin);
    closeDiagWithAccept();
}

void OvFormInputPin::slotInputPinCancel()
{
    // A PIN kept from an earlier OK goes too, so getInputPinCode() is empty after a cancel.
    m_PinCode.clear();
    closeDiagWithReject();
    clearLineEdit(m_pLineEditPin);
}

void OvFormInputPin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        slotInputPinCancel();
    else if (event->key() == Qt::Key_Return)
        slotInputPinOK();
    // The base handler is not called for any key, so Escape leaves only through
    // slotInputPinCancel(), which drops the PIN.
    event->accept();
}
