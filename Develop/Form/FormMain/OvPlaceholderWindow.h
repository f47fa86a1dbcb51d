#pragma once
// A simple first window for programs and tests without the form framework: the
// device's status, the SIM's status, the network, the signal and the data card's
// identity, refreshed by the read-beans' signals.
#include <QWidget>

class QLabel;

class OvPlaceholderWindow : public QWidget {
    Q_OBJECT
public:
    explicit OvPlaceholderWindow(QWidget *parent = nullptr);

    // The texts shown, for tests: status, SIM, model, IMEI.
    QString statusText() const;

private slots:
    void refresh();

private:
    QLabel *m_Status;
    QLabel *m_Sim;
    QLabel *m_Network;
    QLabel *m_Signal;
    QLabel *m_Model;
    QLabel *m_Imei;
    QLabel *m_Firmware;
    QLabel *m_Port;
};
