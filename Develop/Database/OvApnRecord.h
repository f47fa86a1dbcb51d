/*
 * Holds one APN profile in memory, between its table row and its export texts. The database
 * accessor fills a record through the setters and reads it through the getters, while toStringList
 * and fromStringList handle the export. Each setter changes one member and adjusts no other, so
 * keeping related values in step, such as a DNS switch and its addresses, is up to the caller.
 * Only the long constructor does that itself.
 */
#pragma once
// One APN profile: names, access point, authentication, DNS and PDP settings, the
// preset/user-made flags and the settings form's switches; and its export texts.
#include "OvConnectionTypes.h"
#include "OvDbItemBase.h"

#include <QString>
#include <QStringList>

class OvApnRecord : public OvDbItemBase {
public:
    // Gives a profile that is editable and deletable, with automatic APN, DNS and PDP address.
    OvApnRecord() = default;
    // PDP type IP and authentication PAP; automatic DNS or PDP empties their texts.
    OvApnRecord(QString configName, QString dialNumber, QString apnAddress, QString userName, QString password,
                bool autoApn, bool autoDns, QString preferDns, QString alterDns, bool autoPdp, QString pdpAddress,
                bool ableEdit, bool ableDelete, int connectType, bool enableAuth, bool enableUsrName,
                bool enablePwd, bool askUsrNameAndPwd);

    // Returns to the defaults below rather than to all blanks: a cleared preset becomes deletable,
    // because m_AbleDelete goes back to true.
    void Clear() override;

    QString getConfigName() const { return m_ConfigName; }
    QString getDialNumber() const { return m_DialNumber; }
    QString getUserName() const { return m_UserName; }
    // Gives the password as held; the table row is written from it, while the export does without
    // it.
    QString getPassword() const { return m_Password; }
    bool getAutoAPn() const { return m_AutoApn; }
    QString getApnAddress() const { return m_ApnAddress; }
    PDP_Type getPdpType() const { return m_PdpType; }
    AuthType getAuticationMode() const { return m_AuthType; }
    // True means automatic DNS, in which case the long constructor leaves both DNS texts empty.
    bool getDnsMode() const { return m_AutoDns; }
    QString gePreferDns() const { return m_PreferDns; }
    QString getAlterDns() const { return m_AlterDns; }
    // True means an automatic PDP address, the counterpart of the DNS switch.
    bool getPdpMode() const { return m_AutoPdp; }
    QString getPdpAddress() const { return m_PdpAddress; }
    bool getAbleEditFlag() const { return m_AbleEdit; }
    // Decides which bulk delete of the accessor removes the stored profile: true falls to
    // DeleteUndefaultApn, false to DeleteDefaultApn.
    bool getAbleDeleteFlag() const { return m_AbleDelete; }
    int getConnectType() const { return m_ConnectType; }
    bool getEnableAuth() const { return m_EnableAuth; }
    bool getEnableUsrName() const { return m_EnableUsrName; }
    bool getEnablePwd() const { return m_EnablePwd; }
    bool getAskUsrNameAndPwd() const { return m_AskUsrNameAndPwd; }

    void setConfigName(QString value) { m_ConfigName = std::move(value); }
    void setDialNumber(QString value) { m_DialNumber = std::move(value); }
    void setUserName(QString value) { m_UserName = std::move(value); }
    void setPassword(QString value) { m_Password = std::move(value); }
    void setAutoApn(bool value) { m_AutoApn = value; }
    void setApnAddress(QString value) { m_ApnAddress = std::move(value); }
    void setPdpType(PDP_Type value) { m_PdpType = value; }
    void setAuthenticationMode(AuthType value) { m_AuthType = value; }
    void setDnsMode(bool value) { m_AutoDns = value; }
    // Stores the text even while automatic DNS is on, so a row is read back exactly as it was
    // saved.
    void setPreferDns(QString value) { m_PreferDns = std::move(value); }
    void setAlterDns(QString value) { m_AlterDns = std::move(value); }
    void setPdpMode(bool value) { m_AutoPdp = value; }
    void setPdpAddress(QString value) { m_PdpAddress = std::move(value); }
    void setAbleEditFlag(bool value) { m_AbleEdit = value; }
    // Takes effect on the bulk deletes only once the record is written to the table.
    void setAbleDeleteFlag(bool value) { m_AbleDelete = value; }
    void setConnectType(int value) { m_ConnectType = value; }
    void setEnableAuth(bool value) { m_EnableAuth = value; }
    void setEnableUsrName(bool value) { m_EnableUsrName = value; }
    void setEnablePwd(bool value) { m_EnablePwd = value; }
    void setAskUsrNameAndPwd(bool value) { m_AskUsrNameAndPwd = value; }

    // The 16 export texts. The password is left blank: exports are not a place
    // for secrets, and a restored profile asks for it again.
    QStringList toStringList() const;
    // Reads 16 export texts; any other count changes nothing and gives false.
    bool fromStringList(const QStringList &items);
    // Names the 16 export texts in their order. These are not the table's column names: the export
    // says "ConfigName" where the table says "ProfileName".
    static QStringList getColumnNameList();

private:
    QString m_ConfigName;
    QString m_DialNumber;
    QString m_UserName;
    QString m_Password;
    bool m_AutoApn = true;
    QString m_ApnAddress;
    // This and the authentication type are saved in the table but not exported, so a new record
    // filled from an export has IP and PAP.
    PDP_Type m_PdpType = PDP_Type_IP;
    AuthType m_AuthType = AuthType_PAP;
    bool m_AutoDns = true;
    QString m_PreferDns;
    QString m_AlterDns;
    bool m_AutoPdp = true;
    QString m_PdpAddress;
    bool m_AbleEdit = true;
    // True marks a user-made profile, so presets must be set to false explicitly.
    bool m_AbleDelete = true;
    // Kept as a plain number and written as decimal text to both the table and the export.
    int m_ConnectType = 1;
    // This switch and the three after it are only carried here; none of them changes what the
    // getters return.
    bool m_EnableAuth = true;
    bool m_EnableUsrName = false;
    bool m_EnablePwd = false;
    bool m_AskUsrNameAndPwd = false;
};
