#pragma once
// The Quenta home page: the operator's offline home page in a web view filling the
// page; clicked links open in the desktop's browser. The view is made when the page is
// first shown and loads the page again when new content is installed.
#include "FormSmall/OvFormHome.h"

#include <memory>

class OvWebPane;
class QUrl;

class OvFormHome_Quenta : public OvFormHome {
    Q_OBJECT
public:
    explicit OvFormHome_Quenta(OvFormBase *parent = nullptr);
    ~OvFormHome_Quenta() override;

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
