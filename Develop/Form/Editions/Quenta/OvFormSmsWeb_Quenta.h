#pragma once
// The Quenta SMS web window: the SMS web view that opens an operator's link while a
// data connection is up. What the view may load stays the view's own rule (the
// program's pages and https).
#include "FormWeb/OvFormSmsWeb.h"

class OvFormSmsWeb_Quenta : public OvFormSmsWeb {
    Q_OBJECT
public:
    explicit OvFormSmsWeb_Quenta(OvFormBase *parent = nullptr);

    // Loads the link only while connected and when it is not empty; otherwise the view
    // keeps what it shows.
    void setOpenWebUrl(const QString &url);
    QString lastRequestedUrl() const { return m_LastUrl; }

private:
    QString m_LastUrl;
};
