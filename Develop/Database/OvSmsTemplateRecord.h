#pragma once
// A message template (table SmsTemplate) and the signature (table SmsSign, row 1).
#include "OvDbItemBase.h"

#include <QString>

class OvSmsTemplateRecord : public OvDbItemBase {
public:
    QString getContent() const { return m_Content; }
    void setContent(QString value) { m_Content = std::move(value); }

private:
    QString m_Content;
};

// The signature as the service hands it on: its text and "1" (on) or "0" (off).
struct SMS_Sign_Type {
    QString content;
    QString enable;
};

class OvSmsSignRecord : public OvDbItemBase {
public:
    QString getContent() const { return m_Content; }
    void setContent(QString value) { m_Content = std::move(value); }
    QString getSmsSignEnable() const { return m_Enable; }
    void setSmsSignEnable(QString value) { m_Enable = std::move(value); }
    void setSmsRecord(const SMS_Sign_Type &sign)
    {
        m_Content = sign.content;
        m_Enable = sign.enable;
    }

private:
    QString m_Content;
    QString m_Enable;
};
