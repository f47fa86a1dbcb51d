#pragma once
// A small always-on-top window with a web view: the program's own SMS page (or the
// operator's https page when one is configured) and a close button. The page reaches
// the program through the "pemdash" object of a web channel, from the program's own
// pages only. Hidden and shown again by its owner, never closed.
#include "OvFormBase.h"

#include "OvWebEngine.h"

#include <QUrl>

#include <memory>

// The view type's name before every web view shared the module.
using OvSmsWebEngineView = OvWebEngineView;

class OvSmsWebBridge;
class QPushButton;

class OvFormSmsWeb : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSmsWeb(OvFormBase *parent = nullptr);
    ~OvFormSmsWeb() override;

    void translateFormCtrl() override {}
    // At the program's end the view and its page go, before the engine shuts down.
    void DoFormClose() override { releaseWebView(); }

    // The folder of the program's own web pages and the page shown by default.
    static QString webFolder();
    static QUrl ownPageUrl();

    // Loads the page (the configured one when url is empty); builds the view on first use.
    void loadPage(const QUrl &url = QUrl());
    // The view of the browser engine, null until built or when the engine is missing.
    OvWebEngineView *webView() const { return m_pWebView.get(); }
    OvSmsWebBridge *bridge() const { return m_pBridge; }

public slots:
    virtual void slotFormClose();

signals:
    // The page asked for the SMS inbox.
    void signalOpenInbox();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override {}
    void showEvent(QShowEvent *event) override;

private:
    void buildWebView();
    void releaseWebView();
    QUrl configuredPage() const;

    QPushButton *m_pButtonClose = nullptr;
    QWidget *m_pWidgetWebView = nullptr;
    std::unique_ptr<OvWebEngineView> m_pWebView;
    OvSmsWebBridge *m_pBridge = nullptr;
};
