#pragma once
// What forms and other services may ask of the SMS service (service module 5). Forms
// call on the GUI thread and read the results from the read-bean. Operations that need
// the modem answer false without one; the base answers "not available" for everything
// but the settings, so a stand-in needs to implement only what it offers.
#include "OvServiceBase.h"
#include "OvSmsEntity.h"
#include "OvSmsTypes.h"

#include "RaxSettingTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class OvServiceSmsInterface : public OvServiceBase {
    Q_OBJECT
public:
    // ---- loading (the read-bean's models and counts)
    virtual bool loadChatSessionData(const QString &number, bool clearChecks) { return no(number, clearChecks); }
    virtual bool loadChatSessionData(const int &groupId, bool clearChecks) { return no(groupId, clearChecks); }
    // The conversation list, sorted by the field (3 time, 4 name), descending when asked.
    virtual bool loadAllChatSms(int sortField, bool descending) { return no(sortField, descending); }
    virtual bool deleteChatSession(const QString &number) { return no(number); }
    virtual bool deleteChatSession(int groupId) { return no(groupId); }
    virtual bool switchDisplayMode(int mode) { return no(mode); }

    // ---- SMS settings
    // Copies the modem's SMS configuration held by the adapter into the read-bean.
    virtual bool loadSmsConfig() = 0;
    // Asks the modem to use this SMS centre; on success the read-bean holds it.
    virtual bool saveSmsCenterAddress(const QString &address) = 0;
    // Delivery reports for sent messages on or off.
    virtual bool enableStatusReport(bool on) = 0;
    // Validity period of sent messages, 0 to 3.
    virtual bool saveSmsStoreTimeSpan(SMS_STORE_TIME_SPAN span) = 0;
    // Where newly received messages are stored (0 SIM, 1 PC, 2 third store).
    virtual bool setStorageForNewSms(LOCATION_TYPE store) = 0;
    virtual bool sortSmsByConlumn(int column, Qt::SortOrder order) { return no(column, order); }

    // ---- sending
    // Measures the text into the read-bean; false when it needs more parts than allowed.
    virtual bool getSmsEncodeInfo(const QString &text) { return no(text); }
    virtual bool loadSmsForOneBox(SMS_BOX_TYPE box) { return no(box); }
    virtual bool copySmsBetweenPcSim(const QVector<int> &ids, bool move) { return no(ids, move); }
    virtual bool deleteSms(const QVector<int> &ids, bool force) { return no(ids, force); }
    virtual bool resendSms(int id) { return no(id); }
    virtual bool resendSms() { return false; }
    // true when the modem was asked to send; false keeps nothing (the form keeps the text).
    virtual bool sendSms(const QString &text, const QStringList &numbers, int groupId) { return no(text, numbers, groupId); }

    // ---- the store
    virtual bool saveSms(const QString &text, const QStringList &numbers, int groupId) { return no(text, numbers, groupId); }
    virtual bool readSms(int id) { return no(id); }
    virtual bool updateModelSmsStatus(int id) { return no(id); }
    virtual bool revertSmsFromDustbin(const QVector<int> &ids) { return no(ids); }
    virtual bool moveSmsToMydoc(const QVector<int> &ids) { return no(ids); }
    virtual bool moveSmsToDraft(const QVector<int> &ids) { return no(ids); }
    virtual bool revertSmsFromMydoc(const QVector<int> &ids) { return no(ids); }
    // Writes the signature (row 1 of SmsSign) with its on/off flag.
    virtual bool saveSignContent(const QString &content, bool enabled) = 0;
    // An export is written after the call, on the side work: true when it was started;
    // the outcome comes with the read-bean's signalSmsExportFinished.
    virtual bool exportSelectedSms(const QString &file, const QVector<int> &ids) { return no(file, ids); }
    virtual bool exportBoxSms(const QString &file, SMS_BOX_TYPE box) { return no(file, box); }
    virtual bool exportAllSms(const QString &file) { return no(file); }
    virtual bool importSmsFromTxtFile(const QString &file) { return no(file); }
    // Stops a running restore at its next line: what was committed stays, the rest is
    // not added, and the outcome says so with the count.
    virtual void cancelSmsRestore() {}
    virtual bool filtrateSms(const QString &key, SMS_BOX_TYPE box) { return no(key, box); }
    virtual bool filtrateSmsPCOrSim(const QString &key, SMS_BOX_TYPE box) { return no(key, box); }
    virtual bool addSmsTemplate(const QString &text) { return no(text); }
    virtual bool deleteSmsTemplate(const QVector<int> &ids) { return no(ids); }
    virtual bool editSmsTemplate(int id, const QString &text) { return no(id, text); }
    virtual bool loadAllSmsTemplate() { return false; }
    virtual bool readSmsTemplate(int id) { return no(id); }
    // Reads signature row 1 into the read-bean; false when the row does not exist.
    virtual bool readSignContent() = 0;
    virtual bool loadAllSmsSimList() { return false; }
    virtual bool getDraftForChatSession(const QString &number, OvSmsEntity &draft) { return no(number, draft); }
    virtual bool getDraftForChatSession(int groupId, QList<OvSmsEntity> &drafts) { return no(groupId, drafts); }
    virtual void setChatSmsStatusToRead(const QString &number) { no(number); }
    virtual bool deleteChatSessionDraft(const QString &number) { return no(number); }
    virtual bool deleteChatSessionDraft(int groupId) { return no(groupId); }
    // Parts stored on the SIM and on the PC, as last counted.
    virtual int getSimSmsCount() { return 0; }
    virtual int getPcSmsCount() { return 0; }
    virtual bool translatePcBoxTreeWording(const QStringList &texts) { return no(texts); }
    virtual bool translateSimBoxTreeWording(const QStringList &texts) { return no(texts); }
    virtual bool translateSmsTableHeader(const QStringList &texts) { return no(texts); }
    virtual bool translateTemplateTableHeader(const QStringList &texts) { return no(texts); }
    // The unread messages of both stores (of the PC) into the read-bean's list.
    virtual bool loadUnreadSmsMeSimList() { return false; }
    virtual bool loadUnreadSmsMeList() { return false; }
    virtual bool sendUnreadSmsStateNotificationToModem(int state) { return no(state); }

private:
    template <class... Args> static bool no(const Args &...) { return false; }
};
