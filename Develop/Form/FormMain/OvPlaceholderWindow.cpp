/*
 * Builds a column of value labels once and then only rewrites their texts. The constructor
 * connects the main, data card and network read-beans' signals to refresh, which reads the beans
 * afresh and fills every value label, whichever signal came. The beans are the only source: the
 * window keeps no copy of its own beyond the label texts, and statusText reads those back.
 */
#include "OvPlaceholderWindow.h"

#include "OvGlobalEnv.h"
#include "OvMainStatusText.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"

#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The text can be selected with the mouse, so a user can copy a value such as the IMEI.
QLabel *ValueLabel(const char *objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// The read-beans of the three services must be available here, as they are connected and then read
// without a null check.
OvPlaceholderWindow::OvPlaceholderWindow(QWidget *parent)
    : QWidget(parent)
    , m_Status(ValueLabel("labelDeviceStatus", this))
    , m_Sim(ValueLabel("labelSimStatus", this))
    , m_Network(ValueLabel("labelNetwork", this))
    , m_Signal(ValueLabel("labelSignal", this))
    , m_Model(ValueLabel("labelModel", this))
    , m_Imei(ValueLabel("labelImei", this))
    , m_Firmware(ValueLabel("labelFirmware", this))
    , m_Port(ValueLabel("labelPort", this))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(OvGlobalEnv::getAppName());
    setWindowIcon(QIcon(OvGlobalEnv::GetSkinAbsolutePath() + QStringLiteral("/logo.svg")));
    setMinimumSize(420, 260);

    auto *title = new QLabel(OvGlobalEnv::getAppName(), this);
    title->setObjectName(QStringLiteral("labelTitle"));
    auto *form = new QFormLayout;
    form->addRow(OvMainStatusText::Wording("Main_Status_Str", "Status"), m_Status);
    form->addRow(OvMainStatusText::Wording("Main_Sim_Str", "SIM"), m_Sim);
    form->addRow(OvMainStatusText::Wording("Main_Network_Str", "Network"), m_Network);
    form->addRow(OvMainStatusText::Wording("Main_Signal_Str", "Signal"), m_Signal);
    form->addRow(OvMainStatusText::Wording("Main_Model_Str", "Model"), m_Model);
    form->addRow(OvMainStatusText::Wording("Main_Imei_Str", "IMEI"), m_Imei);
    form->addRow(OvMainStatusText::Wording("Main_Firmware_Str", "Firmware"), m_Firmware);
    form->addRow(OvMainStatusText::Wording("Main_Port_Str", "Port"), m_Port);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addStretch();

    OvServiceBeanBase *main = OvServiceManager::GetReadBean(ServiceMain);
    connect(main, &OvServiceBeanBase::signalStatusChanged, this, &OvPlaceholderWindow::refresh);
    // The insert, remove and hardware signals belong to the card's own bean class, so the base
    // pointer is cast down; the other two beans need only the base's signalStatusChanged.
    auto *card = static_cast<OvServiceNetCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetCard));
    connect(card, &OvServiceNetCardBeanForUiRead::signalDeviceInserted, this, &OvPlaceholderWindow::refresh);
    connect(card, &OvServiceNetCardBeanForUiRead::signalDeviceRemoved, this, &OvPlaceholderWindow::refresh);
    connect(card, &OvServiceNetCardBeanForUiRead::signalHardwareInfo, this, &OvPlaceholderWindow::refresh);
    OvServiceBeanBase *network = OvServiceManager::GetReadBean(ServiceNetwork);
    connect(network, &OvServiceBeanBase::signalStatusChanged, this, &OvPlaceholderWindow::refresh);
    // Signals sent before the connections were made are lost, so the first fill is done by hand.
    refresh();
}

// Gives what the labels show since the last refresh, not the beans' present state. Empty values
// keep their place: with no model and no IMEI the text ends in "||".
QString OvPlaceholderWindow::statusText() const
{
    return QStringList{m_Status->text(), m_Sim->text(), m_Model->text(), m_Imei->text()}.join(QLatin1Char('|'));
}

void OvPlaceholderWindow::refresh()
{
    const auto *main = static_cast<OvServiceMainBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceMain));
    const auto *card = static_cast<OvServiceNetCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetCard));
    m_Status->setText(OvMainStatusText::Device(main->m_DeviceStatus));
    m_Sim->setText(OvMainStatusText::Sim(main->m_SimStatus));
    const auto *network = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    // Without valid network data both labels are emptied, so the values of an earlier registration
    // do not stay on screen.
    if (network->m_IsInfoValid) {
        QStringList names{network->m_PlmnDisplayName, network->m_SpnDisplayName, network->m_ServiceName};
        // Drops the empty names so that no separator stands alone: "A", "" and "LTE" while roaming
        // become "A · LTE · roaming" when the fallback wording is used.
        names.removeAll(QString());
        if (network->isRoamOn())
            names << OvMainStatusText::Wording("Main_Roaming_Str", "roaming");
        m_Network->setText(names.join(QStringLiteral(" · ")));
        // The bar has five cells and counts on a level from 0 to 5: level 3 gives three filled and
        // two hollow cells, then "3/5" and the RSSI text in brackets.
        m_Signal->setText(QStringLiteral("%1 %2/5  (%3)")
                              .arg(QString(network->m_SignalLevel, QChar(0x25AE)) +
                                       QString(5 - network->m_SignalLevel, QChar(0x25AF)))
                              .arg(network->m_SignalLevel)
                              .arg(network->m_RssiText));
    } else {
        m_Network->clear();
        m_Signal->clear();
    }
    // Without a manufacturer the model stands alone, which avoids a leading space.
    m_Model->setText(card->m_Manufacturer.isEmpty() ? card->m_Model : card->m_Manufacturer + QLatin1Char(' ') + card->m_Model);
    m_Imei->setText(card->m_Imei);
    m_Firmware->setText(card->m_FirmwareVersion);
    m_Port->setText(card->m_DeviceName);
}
