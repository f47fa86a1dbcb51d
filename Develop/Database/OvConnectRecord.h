/*
 * Carries one finished connection as plain values behind getters and setters. The end is not
 * stored but computed from the connect time and the duration, so changing either one moves it.
 */
#pragma once
// One finished data connection: profile, access point, traffic, start and length.
#include "OvDbItemBase.h"

#include <QDateTime>
#include <QString>

class OvConnectRecord : public OvDbItemBase {
public:
    // Leaves the counters at 0 and the connect time null, so there is no disconnect time until one
    // is set.
    OvConnectRecord() = default;
    // The only constructor that sets the ID; the parameters follow a different order from the
    // members, with the local address after the connect time.
    OvConnectRecord(int id, QString profileName, QString apnAddress, QString dialNumber, QString userName,
                    quint64 rxInByte, quint64 txInByte, QDateTime connectTime, QString localAddress,
                    quint64 durationInMs);

    QString getProfileName() const { return m_ProfileName; }
    QString getApnAddress() const { return m_ApnAddress; }
    QString getDialNumber() const { return m_DialNumber; }
    QString getUserName() const { return m_UserName; }
    quint64 getRxInByte() const { return m_RxInByte; }
    quint64 getTxInByte() const { return m_TxInByte; }
    QDateTime getConnetTime() const { return m_ConnectTime; }
    QString getLocalAddress() const { return m_LocalAddress; }
    // In milliseconds, the unit getDisconnectTime adds to the connect time.
    quint64 getDurationTimeInMS() const { return m_DurationTimeInMS; }
    // The connect time plus the duration; null when the connect time is.
    QDateTime getDisconnectTime() const;

    void setProfileName(QString value) { m_ProfileName = std::move(value); }
    void setApnAddress(QString value) { m_ApnAddress = std::move(value); }
    void setDialNumber(QString value) { m_DialNumber = std::move(value); }
    void setUserName(QString value) { m_UserName = std::move(value); }
    void setRxInByte(quint64 value) { m_RxInByte = value; }
    void setTxInByte(quint64 value) { m_TxInByte = value; }
    // Setting a null time also makes getDisconnectTime null, whatever the duration.
    void setConnectTime(QDateTime value) { m_ConnectTime = std::move(value); }
    void setLocalAddress(QString value) { m_LocalAddress = std::move(value); }
    void setDurationTimeInMS(quint64 value) { m_DurationTimeInMS = value; }

private:
    QString m_ProfileName = QStringLiteral("");
    QString m_ApnAddress = QStringLiteral("");
    QString m_DialNumber = QStringLiteral("");
    QString m_UserName = QStringLiteral("");
    // Received and sent bytes are kept apart; a total has to be added up by the caller.
    quint64 m_RxInByte = 0;
    quint64 m_TxInByte = 0;
    QDateTime m_ConnectTime;
    QString m_LocalAddress = QStringLiteral("");
    // Unsigned here but converted to qint64 when the end is computed, so it must stay within that
    // range.
    quint64 m_DurationTimeInMS = 0;
};
