#pragma once
// The result of an update check over HTTP: the download address as a link, or for a
// check the user started, the news that no update package was found.
#include "OvFormBase.h"

class QPushButton;
class QTextBrowser;
class QUrl;

class OvFormUpdateHttpRequest : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormUpdateHttpRequest(OvFormBase *parent = nullptr);

    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }
    // Shows the address when there is one; else the not-found text for a manual check;
    // an automatic check that found nothing shows nothing.
    virtual void showUpdateResult(bool automatic, const QString &address);

    // The text a clicked link hands to the browser: "http://" before a "www" address.
    static QString browserAddress(const QUrl &url);

public slots:
    virtual void slotCancelUpdateHttpRequest();
    virtual void slotUpdateAddressAnchorClicked(const QUrl &url);

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;

private:
    QPushButton *m_pButtonWaitCancel = nullptr;
    QTextBrowser *m_pTextBrowserUpdateAddress = nullptr;
};
