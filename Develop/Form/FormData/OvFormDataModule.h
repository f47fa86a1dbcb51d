#pragma once
// The data container: the traffic page, the data-limit settings and the connection
// records in one stack, one of them shown; switched from outside through its slots.
// A page is built when first selected (the traffic page with the container).
#include "OvFormBase.h"

class QStackedWidget;

class OvFormDataModule : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormDataModule(OvFormBase *parent = nullptr);
    // The pages belong to the form registry: they leave the stack, not die with it.
    ~OvFormDataModule() override;

    // Translates only the page shown.
    void translateFormCtrl() override;
    FormId currentPage() const { return m_CurrentPage; }

public slots:
    virtual void slotToDataLimitSetting();
    virtual void slotToDataGraph();
    virtual void slotToConnectRecords();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override;

private:
    void initDataStackedForm();
    void addStackedWidgetSubForm(FormId id);
    void selectDataSubForm(FormId id);

    QStackedWidget *m_Stack = nullptr;
    FormId m_CurrentPage = OvForms::ConnectDataGraph;
};
