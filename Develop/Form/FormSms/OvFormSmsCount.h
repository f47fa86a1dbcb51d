#pragma once
// The counts the SMS page shows first: the messages of each PC box, how full the local
// store is and, while a SIM is ready, the messages of the SIM boxes and how full the SIM
// is. It keeps nothing: every refresh reads the SMS read-bean and service anew.
#include "OvFormBase.h"

class QLabel;

class OvFormSmsCount : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSmsCount(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

    void setSmsBoxCount();
    void setCtrlsBySim(bool simReady);
    void setPCSmsInboxCount();
    void setPCSmsOutboxCount();
    void setPCSmsDraftCount();
    void setPCSmsReportCount();
    void setPCSmsDustbinCount();
    void setPCSmsImportantCount();
    void setSIMSmsInboxCount(bool shown);
    void setSIMSmsOutboxCount(bool shown);
    void setSIMSmsDraftboxCount(bool shown);
    void setSIMSmsCapacityCount(bool shown);

public slots:
    virtual void slotSmsCountChanged();
    virtual void slotSimRemoved();
    virtual void setDatabaseCapacity();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override {}
    void bindServiceSignal() override;
    void initFormCtrl() override;
    // "<wording>: <numbers> <unit>".
    QString countText(const char *wordingId, const QString &numbers);
    void setBoxLabel(QLabel *label, const char *wordingId, int count);
    void setSimLabel(QLabel *label, const QString &text, bool shown);

    QLabel *m_pLabelInboxPC = nullptr;
    QLabel *m_pLabelOutboxPC = nullptr;
    QLabel *m_pLabelDraftPC = nullptr;
    QLabel *m_pLabelReportPC = nullptr;
    QLabel *m_pLabelDustbinPC = nullptr;
    QLabel *m_pLabelImportantPC = nullptr;
    QLabel *m_pLabelCapacityPC = nullptr;
    QLabel *m_pLabelInboxSIM = nullptr;
    QLabel *m_pLabelOutboxSIM = nullptr;
    QLabel *m_pLabelDraftSIM = nullptr;
    QLabel *m_pLabelCapacitySIM = nullptr;
};
