#include "OvFormChangePin.h"

#include "OvServiceManager.h"
#include "OvServiceSimcardInterface.h"
#include "OvSimCodeRules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OvFormChangePin::OvFormChangePin()
    : OvFormSimDialog(4)
{
}

void OvFormChangePin::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormChangePin"), QStringLiteral("OvFormChangePin::GenerateFormCtrl load ui file failed"));
}

void OvFormChangePin::bindFormCtrlToWidget()
{
    m_pButtonOK = child<QPushButton>("pushButtonOK");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonClose = child<QPushButton>("pushButtonClose");
    m_pLineEditOldPin = child<QLineEdit>("lineEditOldPin");
    m_pLineEditNewPin = child<QLineEdit>("lineEditNewPin");
    m_pLineEditRepeatPin = child<QLineEdit>("lineEditRepeatPin");
    m_pLabelLeftTime = child<QLabel>("labelLeftTime");
}

void OvFormChangePin::bindCtrlSlot()
{
    if (m_pButtonOK)
        connect(m_pButtonOK, &QPushButton::clicked, this, &OvFormChangePin::slotInputPinOK);
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, &OvFormChangePin::slotInputPinCancel);
    if (m_pButtonClose)
        connect(m_pButtonClose, &QPushButton::clicked, this, &OvFormChangePin::slotInputPinCancel);
    // User edits only: text set by code does not re-evaluate OK.
    for (QLineEdit *field : {m_pLineEditOldPin, m_pLineEditNewPin, m_pLineEditRepeatPin})
        if (field)
            connect(field, &QLineEdit::textEdited, this, &OvFormChangePin::slotCheckPinEdit);
}

void OvFormChangePin::initFormCtrl()
{
    setPopUpFlags(true);
    for (QLineEdit *field : {m_pLineEditOldPin, m_pLineEditNewPin, m_pLineEditRepeatPin})
        prepareCodeField(field);
    SetCtrlEnabled(m_pButtonOK, false);
}

void OvFormChangePin::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    setPinTimesLeft(m_TimesLeft);
}

void OvFormChangePin::setPinTimesLeft(int n)
{
    m_TimesLeft = n;
    SetLabelText(m_pLabelLeftTime, countText(QStringLiteral("ChangePin_labelLeftTime_Str"), n));
}

bool OvFormChangePin::getPinTimesLeft()
{
    auto *sim = dynamic_cast<OvServiceSimcardInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSimCard));
    return sim && sim->processCheckPinPukLeftTimes();
}

bool OvFormChangePin::checkLineEditInputValid() const
{
    return OvSimCodeRules::isChangePinEntryValid(getLineEditText(m_pLineEditOldPin), getLineEditText(m_pLineEditNewPin),
                                                 getLineEditText(m_pLineEditRepeatPin));
}

void OvFormChangePin::resetCtrlStatus()
{
    for (QLineEdit *field : {m_pLineEditOldPin, m_pLineEditNewPin, m_pLineEditRepeatPin})
        clearLineEdit(field);
    SetCtrlEnabled(m_pButtonOK, false);
}

void OvFormChangePin::slotCheckPinEdit()
{
    SetCtrlEnabled(m_pButtonOK, checkLineEditInputValid());
    // Two new PINs of full length that differ: OK stays off, and the line under the
    // fields says why instead of the attempts left.
    const QString fresh = getLineEditText(m_pLineEditNewPin), repeat = getLineEditText(m_pLineEditRepeatPin);
    constexpr int kShortestPin = 4;
    if (fresh.size() >= kShortestPin && repeat.size() >= kShortestPin && fresh != repeat)
        SetLabelText(m_pLabelLeftTime, GetWording(QStringLiteral("ChangePin_NewPinsDiffer_Str")));
    else
        setPinTimesLeft(m_TimesLeft);
}

void OvFormChangePin::slotInputPinOK()
{
    m_OldPin = getLineEditText(m_pLineEditOldPin);
    m_NewPin = getLineEditText(m_pLineEditNewPin);
    m_RepeatPin = getLineEditText(m_pLineEditRepeatPin);
    closeDiagWithAccept();
    resetCtrlStatus();
}

void OvFormChangePin::slotInputPinCancel()
{
    closeDiagWithReject();
    resetCtrlStatus();
}

void OvFormChangePin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        slotInputPinCancel();
    else if (event->key() == Qt::Key_Return && m_pButtonOK && m_pButtonOK->isEnabled())
        slotInputPinOK();
    event->accept();
}
