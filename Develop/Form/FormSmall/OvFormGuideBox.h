#pragma once
// A short paged guide: Back, Next (Finish on the last page), Cancel and an optional
// launch button. The pages and their texts are those of the .ui file.
#include "OvFormBase.h"

class QPushButton;
class QStackedWidget;

class OvFormGuideBox : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormGuideBox(OvFormBase *parent = nullptr);

    void translateFormCtrl() override {}
    // Back to the first page; the opener calls it before every showing.
    void initFormBeforeShow();
    int pageIndex() const { return m_PageIndex; }

public slots:
    virtual void slotNext();
    virtual void slotBack();
    virtual void slotLaunchExApp();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;

private:
    int pageCount() const;
    void showPage();

    QPushButton *m_pButtonNext = nullptr;
    QPushButton *m_pButtonBack = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonLaunchExApp = nullptr;
    QStackedWidget *m_pStackedWidgetGuide = nullptr;
    int m_PageIndex = 0;
    // An external program that belongs with the guide; the launch button only closes
    // the guide, no program is started from configuration.
    QString m_ExAppName;
};
