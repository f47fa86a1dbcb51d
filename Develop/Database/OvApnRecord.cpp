/*
 * Builds and resets an APN profile and converts it to and from its export texts. The export has
 * its own order of 16 texts, different from the table's, which getColumnNameList, toStringList and
 * fromStringList must all follow. The ID, the PDP type, the authentication type and the edit and
 * delete flags are not part of it, so reading an export leaves them as they were.
 */
#include "OvApnRecord.h"

#include "OvDbText.h"

// The PDP and authentication types have no parameter and keep the defaults of the class. The DNS
// and PDP texts are dropped only here: a later setDnsMode(true) leaves them in place.
OvApnRecord::OvApnRecord(QString configName, QString dialNumber, QString apnAddress, QString userName,
                         QString password, bool autoApn, bool autoDns, QString preferDns, QString alterDns,
                         bool autoPdp, QString pdpAddress, bool ableEdit, bool ableDelete, int connectType,
                         bool enableAuth, bool enableUsrName, bool enablePwd, bool askUsrNameAndPwd)
    : m_ConfigName(std::move(configName)), m_DialNumber(std::move(dialNumber)), m_UserName(std::move(userName)),
      m_Password(std::move(password)), m_AutoApn(autoApn), m_ApnAddress(std::move(apnAddress)),
      m_AutoDns(autoDns), m_PreferDns(autoDns ? QString() : std::move(preferDns)),
      m_AlterDns(autoDns ? QString() : std::move(alterDns)), m_AutoPdp(autoPdp),
      m_PdpAddress(autoPdp ? QString() : std::move(pdpAddress)), m_AbleEdit(ableEdit), m_AbleDelete(ableDelete),
      m_ConnectType(connectType), m_EnableAuth(enableAuth), m_EnableUsrName(enableUsrName), m_EnablePwd(enablePwd),
      m_AskUsrNameAndPwd(askUsrNameAndPwd)
{
}

// Assigning a fresh object also resets the base part, and a new member with an initializer needs
// no line here.
void OvApnRecord::Clear()
{
    *this = OvApnRecord();
}

QStringList OvApnRecord::getColumnNameList()
{
    return {QStringLiteral("ConfigName"),    QStringLiteral("DialNumber"),    QStringLiteral("ApnAddress"),
            QStringLiteral("UserName"),      QStringLiteral("Password"),      QStringLiteral("AutoApn"),
            QStringLiteral("AutoDns"),       QStringLiteral("PreferDns"),     QStringLiteral("AlterDns"),
            QStringLiteral("AutoPdp"),       QStringLiteral("PdpAddress"),    QStringLiteral("connectType"),
            QStringLiteral("enableAuth"),    QStringLiteral("enableUsrName"), QStringLiteral("enablePwd"),
            QStringLiteral("askUsrNameAndPwd")};
}

QStringList OvApnRecord::toStringList() const
{
    using OvDbText::Flag;
    // The blank password still takes its place, since the reader goes by position and wants
    // exactly 16 texts.
    return {m_ConfigName,     m_DialNumber,      m_ApnAddress,    m_UserName,
            QString(),        Flag(m_AutoApn),   Flag(m_AutoDns), m_PreferDns,
            m_AlterDns,       Flag(m_AutoPdp),   m_PdpAddress,    QString::number(m_ConnectType),
            Flag(m_EnableAuth), Flag(m_EnableUsrName), Flag(m_EnablePwd), Flag(m_AskUsrNameAndPwd)};
}

bool OvApnRecord::fromStringList(const QStringList &items)
{
    // Tested before the first assignment, so a refused list leaves no half-filled record; the
    // reads below need indexes 0 to 15.
    if (items.size() != 16)
        return false;
    using OvDbText::NumberTruth;
    m_ConfigName = items.at(0);
    m_DialNumber = items.at(1);
    m_ApnAddress = items.at(2);
    m_UserName = items.at(3);
    // Overwrites a password already held, also with the blank of an export.
    m_Password = items.at(4);
    m_AutoApn = NumberTruth(items.at(5));
    m_AutoDns = NumberTruth(items.at(6));
    m_PreferDns = items.at(7);
    m_AlterDns = items.at(8);
    m_AutoPdp = NumberTruth(items.at(9));
    m_PdpAddress = items.at(10);
    // Text that is not a number gives 0, not the default 1, and the import still succeeds.
    m_ConnectType = items.at(11).trimmed().toInt();
    m_EnableAuth = NumberTruth(items.at(12));
    m_EnableUsrName = NumberTruth(items.at(13));
    m_EnablePwd = NumberTruth(items.at(14));
    m_AskUsrNameAndPwd = NumberTruth(items.at(15));
    return true;
}
