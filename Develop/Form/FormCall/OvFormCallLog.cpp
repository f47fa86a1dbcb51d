// The older call-log page (see the header).
#include "OvFormCallLog.h"

#include "OvTopFormManager.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {
// Object-name id of "CallLogForm".
constexpr FormNameId kCallLogNameId = 40;
} // namespace

OvFormCallLog::OvFormCallLog(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kCallLogNameId));
}

OvFormCallLog::~OvFormCallLog() = default;

void OvFormCallLog::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormCallLog"), QStringLiteral("OvFormCallLog::GenerateFormCtrl  load ui file failed"));
}

// Each name has to match the ui file exactly, including the lower-case "calls" in three of them.
void OvFormCallLog::bindFormCtrlToWidget()
{
    m_pButtonMissedCalls = child<QPushButton>("pushButtonMissedcalls");
    m_pButtonReceivedCalls = child<QPushButton>("pushButtonReceivedcalls");
    m_pButtonDialedCalls = child<QPushButton>("pushButtonDialedcalls");
    m_pButtonDial = child<QPushButton>("pushButtonDial");
    m_pButtonSms = child<QPushButton>("pushButtonSms");
    m_pButtonSave = child<QPushButton>("pushButtonSave");
    m_pButtonDelete = child<QPushButton>("pushButtonDelete");
    m_pButtonClear = child<QPushButton>("pushButtonClear");
    m_pLabelCallInfo = child<QLabel>("labelCallInfo");
    m_pTableCallHistory = child<QTableView>("tableViewCallHistory");
}

// Has to run after bindFormCtrlToWidget, because the table copies the button pointers as they are
// at this moment; a button that is still null gets no connection.
void OvFormCallLog::bindCtrlSlot()
{
    const std::pair<QPushButton *, void (OvFormCallLog::*)()> buttons[] = {
        {m_pButtonMissedCalls, &OvFormCallLog::slotDisplayMissCall},
        {m_pButtonReceivedCalls, &OvFormCallLog::slotDisplayReceiveCall},
        {m_pButtonDialedCalls, &OvFormCallLog::slotDisplayDialedCall},
        {m_pButtonDial, &OvFormCallLog::slotDialPhoneNumber},
        {m_pButtonSms, &OvFormCallLog::slotSendSms},
        {m_pButtonSave, &OvFormCallLog::slotSaveContact},
        {m_pButtonDelete, &OvFormCallLog::slotDeleteCallHistory},
        {m_pButtonClear, &OvFormCallLog::slotClearCallHistroy},
    };
    // The pair's slot is copied into the lambda by an init-capture, as a structured binding cannot
    // be captured by its plain name before C++20. The copy also outlives the local table. The
    // slots are virtual, so a derived page only has to override one to give its button an effect,
    // with no binding of its own.
    for (const auto &[button, slot] : buttons)
        if (button)
            connect(button, &QPushButton::clicked, this, [this, slot = slot] { (this->*slot)(); });
}
