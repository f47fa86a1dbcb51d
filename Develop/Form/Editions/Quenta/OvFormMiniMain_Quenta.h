#pragma once
// The Quenta mini window: under its title strip the operator's offline mini page in a
// web view without scroll bars; clicked links open in the desktop's browser. The view
// is made when the window is first shown and loads the page again when new content is
// installed.
#include "FormSmall/OvFormMiniMain.h"

#include <memory>

class OvWebPane;
class QUrl;

class OvFormMiniMain_Quenta : public OvFormMiniMain {
    Q_OBJECT
public:
    explicit OvFormMiniMain_Quenta(OvFormBase *parent = nullptr);
    ~OvFormMiniMain_Quenta() override;

    OvWebPane *pane() const { return m_pPane.get(); }

public slots:
    virtual void slotLinkClicked(const QUrl &url);
    virtual void slotDealAllDownloadFolderFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<OvWebPane> m_pPane;
    bool m_ViewAsked = false;
};
