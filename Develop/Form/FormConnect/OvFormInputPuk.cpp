/*
 * Collects a PUK and a new PIN, with one check, checkPukIsValid(), deciding both whether OK is
 * enabled and whether Return works. On OK the codes go to m_PukCode and m_PinCode and the fields
 * are emptied, so the caller reads the two getters after acceptance and then calls forgetCodes().
 * getInputPinPukCode() reads the fields instead, and so returns false once they are empty.
 */
#include "OvFormInputPuk.h"

#include "OvSimCodeRules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OvFormInputPuk::OvFormInputPuk()
    : OvFormSimDialog(5)
{
    m_EnableFadeAnimation = animationSwitch(QStringLiteral("EnableFadeAnimation"));
}

void OvFormInputPuk::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormInputPuk"), QStringLiteral("OvFormInputPuk::GenerateFormCtrl load ui file failed"));
}

void OvFormInputPuk::bindFormCtrlToWidget()
{
    m_pLineEditPuk = child<QLineEdit>("lineEditPuk");
    m_pLineEditPin = child<QLineEdit>("lineEditPin");
    m_pLineEditRepeatPin = child<QLineEdit>("lineEditRepeatPin");
    m_pButtonOK = child<QPushButton>("pushButtonOK");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonClose = child<QPushButton>("pushButtonClose");
    m_pLabelLeftTimes = child<QLabel>("labelLeftTimes");
}

void OvFormInputPuk::bindCtrlSlot()
{
    if (m_pButtonOK)
        connect(m_pButtonOK, &QPushButton::clicked, this, &OvFormInputPuk::slotInputPukOK);
    // Validity depends on the three entries together, so an edit in any of them runs the same
    // check.
    for (QLineEdit *field : {m_pLineEditPuk, m_pLineEditPin, m_pLineEditRepeatPin})
        if (field)
            connect(field, &QLineEdit::textChanged, this, &OvFormInputPuk::slotCheckPukEdit);
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, &OvFormInputPuk::slotInputPukCancel);
    if (m_pButtonClose)
        connect(m_pButtonClose, &QPushButton::clicked, this, &OvFormInputPuk::slotInputPukCancel);
}

void OvFormInputPuk::initFormCtrl()
{
    setPopUpFlags(true);
    for (QLineEdit *field : {m_pLineEditPuk, m_pLineEditPin, m_pLineEditRepeatPin})
        prepareCodeField(field);
    SetCtrlEnabled(m_pButtonOK, false);
}

void OvFormInputPuk::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    // The count goes in after the base call because it needs a label text that still holds "%1".
    // With 10 left the mark becomes "10"; a negative count empties the label.
    if (m_pLabelLeftTimes)
        m_pLabelLeftTimes->setText(m_TimesLeft < 0 ? QString()
                                                   : m_pLabelLeftTimes->text().replace(QStringLiteral("%1"),
                                                                                       QString::number(m_TimesLeft)));
}

void OvFormInputPuk::setPukTimesLeft(int n, const QString &text)
{
    m_TimesLeft = n;
    // A count the modem cannot tell (-1) is not shown.
    SetLabelText(m_pLabelLeftTimes, n < 0 ? QString() : QString(text).replace(QStringLiteral("%1"), QString::number(n)));
}

bool OvFormInputPuk::getInputPinPukCode(QString &pin, QString &puk) const
{
    if (!m_pLineEditPuk || !m_pLineEditPin || !m_pLineEditRepeatPin)
        return false;
    // Only the new PIN is checked: 1234 against 1235 returns false and leaves both outputs
    // untouched. The PUK is passed on as typed, even when empty.
    if (m_pLineEditPin->text().isEmpty() || m_pLineEditPin->text() != m_pLineEditRepeatPin->text())
        return false;
    pin = m_pLineEditPin->text();
    puk = m_pLineEditPuk->text();
    return true;
}

bool OvFormInputPuk::checkPukIsValid() const
{
    return OvSimCodeRules::isPukEntryValid(getLineEditText(m_pLineEditPuk), getLineEditText(m_pLineEditPin),
                                           getLineEditText(m_pLineEditRepeatPin));
}

void OvFormInputPuk::forgetCodes()
{
    m_PukCode.fill(QChar(u'0'));
    m_PukCode.clear();
    m_PinCode.fill(QChar(u'0'));
    m_PinCode.clear();
    resetCtrlStatus();
}

void OvFormInputPuk::resetCtrlStatus()
{
    for (QLineEdit *field : {m_pLineEditPuk, m_pLineEditPin, m_pLineEditRepeatPin})
        clearLineEdit(field);
    // Set directly, since a field that was already empty sends no textChanged that would run the
    // check.
    SetCtrlEnabled(m_pButtonOK, false);
}

void OvFormInputPuk::slotCheckPukEdit()
{
    SetCtrlEnabled(m_pButtonOK, checkPukIsValid());
}

void OvFormInputPuk::slotInputPukOK()
{
    // The codes must be copied before resetCtrlStatus() empties the fields they come from.
    m_PinCode = getLineEditText(m_pLineEditPin);
    m_PukCode = getLineEditText(m_pLineEditPuk);
    closeDiagWithAccept();
    resetCtrlStatus();
}

void OvFormInputPuk::slotInputPukCancel()
{
    closeDiagWithReject();
    // Only the fields are emptied. The members keep what an earlier OK stored, so they count only
    // after an accepted run.
    resetCtrlStatus();
}

void OvFormInputPuk::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        slotInputPukCancel();
    else if (event->key() == Qt::Key_Return && checkPukIsValid())
        slotInputPukOK();
    event->accept();
}
