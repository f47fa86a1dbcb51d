#pragma once
// The read dialog of the SMS page: one message in full (a heading with the direction,
// the other party and the time, the text in a read-only browser) with Reply, Forward,
// Save (the number into the phonebook) and Back. The SIM message list shows its
// messages here, and the SMS page shows flash and cell-broadcast messages here; Back
// then returns the main window and the SMS page to where they were. Texts from outside
// are shown as plain text. The number is kept apart from the party shown, so Reply and
// Save always get the number, never a contact's name.
#include "OvFormBase.h"

class QLabel;
class QPushButton;
class QTextBrowser;

class OvFormSmsRead : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSmsRead(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

    QString party() const { return m_Party; }
    QString number() const { return m_Number; }
    QString text() const { return m_Content; }
    bool isClass0() const { return m_Class0; }
    // The heading from the kept values: the wording of the id, party, blanks, time.
    QString heading(const QString &wordingId);

public slots:
    // Heading wording id, party, time text, message text; the party is the number.
    virtual void showContentInfo(QString wordingId, QString party, QString time, QString text);
    // Party, time text, message text, without a heading wording.
    virtual void showContentInfo(QString party, QString time, QString text);
    // Heading wording id, party shown (a contact's name or the number), number, time
    // text, message text.
    virtual void showContentInfoWithNumber(QString wordingId, QString party, QString number, QString time, QString text);
    void showContentInfoClass0Sms(bool class0, QString wordingId, QString party, QString time, QString text);
    void setButtonStatus(bool enabled);

    virtual void slotSaveNumber();
    virtual void slotCancel();
    virtual void slotForwardMessage();
    virtual void slotReplyMessage();
    virtual void slotShowSIMReady();
    virtual void slotShowSIMRemoved();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void showHeading(const QString &wordingId);

    QLabel *m_pLabelContentTime = nullptr;
    QTextBrowser *m_pBrowserContent = nullptr;
    QPushButton *m_pButtonReply = nullptr;
    QPushButton *m_pButtonForward = nullptr;
    QPushButton *m_pButtonSave = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QString m_Party;
    QString m_Number;
    QString m_Content;
    QString m_WordingId;
    QString m_Time;
    bool m_Class0 = false;
};
