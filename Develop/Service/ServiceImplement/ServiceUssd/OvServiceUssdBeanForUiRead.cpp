// The USSD read-bean: status fields, the shortcut model and the records it shows.
#include "OvServiceUssdBeanForUiRead.h"

#include "OvUssdListModel.h"

OvServiceUssdBeanForUiRead::OvServiceUssdBeanForUiRead() : m_UssdListModel(new OvUssdListModel(this)) {}

OvServiceUssdBeanForUiRead::~OvServiceUssdBeanForUiRead() { ClearRecords(); }

void OvServiceUssdBeanForUiRead::ClearStatus()
{
    m_UssdStatus = 0;
    m_ResponseStatus = 3;
    m_IsRecordNameExist = false;
    m_ResponseText.clear();
}

void OvServiceUssdBeanForUiRead::EmitUssdSignal(USSD_SIGNAL_TYPE type)
{
    switch (type) {
    case USSD_SIGNAL_NOTIFY_INIT_FINISHED: emit signalUssdNotifyInitFinished(); break;
    case USSD_SIGNAL_RESPONSE_ARRIVED: emit signalUssdResponceArrived(); break;
    case USSD_SIGNAL_RECORD_NAME_EXIST: emit signalUssdRecordNameExist(); break;
    case USSD_SIGNAL_REQUEST_NOT_SENT: emit signalUssdRequestNotSent(); break;
    }
}

void OvServiceUssdBeanForUiRead::ClearRecords()
{
    // The model keeps pointers: empty it before the records go.
    m_UssdListModel->SetUssdRecordData({});
    qDeleteAll(m_UssdRecordMap);
    m_UssdRecordMap.clear();
}
