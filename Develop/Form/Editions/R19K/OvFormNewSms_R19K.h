#pragma once
// The R19K compose form: recipients typed or picked are kept as one list, each number
// once and followed by ";"; a conversation keeps at most one draft per number, and
// leaving the form keeps the text as that draft (asking first before it replaces an
// existing one); Send goes straight to the conversation page, which is told how the
// send goes; the counter shows characters and parts.
#include "FormSms/OvFormNewSmsBox.h"

#include "OvFormSelectContact_R19K.h"

class OvFormWatercolour;

class OvFormNewSms_R19K : public OvFormNewSmsBox {
    Q_OBJECT
public:
    explicit OvFormNewSms_R19K(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

    bool isEditingDraft() const { return m_EditingDraft; }
    QString draftText() const { return m_DraftText; }

    static QStringList getNoRepeatRecevieNumberList(const QStringList &numbers);
    static QString getNoRepeatRecevieNumberString(const QString &numbers);

public slots:
    void initFormForward(const QMap<QString, QVariant> &message) override;
    void initFormReply(const QString &numbers) override;
    void slotToSmsMainForm() override;
    void slotSendSmsRequest() override;
    void slotToSelectContactForm() override;
    void slotSendSmsFinished() override;
    void slotCalculateCharactersNum() override;
    void slotSetSmsSendingInfo() override;
    virtual void slotSelectContactFinished(OvSelectContactItemList items);
    virtual void slotSmsSaveSuccess();

protected:
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    virtual void watercolourCtrl();

    void setSmsCount();
    void translateWatercolourCtrl();
    bool isNumberHasDraft(const QString &number);
    void replaceOneNumberDraft(const QStringList &numbers);
    void replaceEmptyNumberDraftFromChat();
    // After a send: the send started here, back to the conversation page.
    void showSendingConversation();
    void forgetDraft();

    OvFormWatercolour *m_pNumberWatercolour = nullptr;
    OvFormWatercolour *m_pContentWatercolour = nullptr;
    bool m_EditingDraft = false;
    QString m_DraftText;
};
