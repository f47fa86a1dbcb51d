// The refresh chain of the operator web content (see the header). One chain per
// connection: a second time signal within the same second, or any later one in the
// same connection, starts nothing; a chain still running is never replaced.
#include "OvWebContentRefresh.h"

#include "OvFunctionConfig.h"
#include "OvLocalHtmlUpdate.h"
#include "OvLog.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvWebContentText.h"

OvWebContentRefresh::OvWebContentRefresh(OvServiceConnectBeanForUiRead *connectBean, QObject *parent)
    : QObject(parent), m_Bean(connectBean)
{
    const OvFunctionConfig config(kOvConfigFileName, true);
    const auto value = [&config](const char *key) {
        return config.ReadConfigItem(QStringLiteral("PublicConfig"), QString::fromLatin1(key), QString());
    };
    bool isNumber = false;
    const int need = value("NeedUpdateHtml").toInt(&isNumber, 10);
    m_Enabled = isNumber && need != 0;
    // The operator's content server is set up by its host and the three page URLs; until
    // then (or with an example name) nothing is asked of the network.
    bool configured = OvWebContentText::isUsableContentHost(value("WebContentHost"));
    for (const char *page : {"HomeOnlineUrl", "MainSideAdOnlineUrl", "MiniMainOnlineUrl"}) {
        const QUrl url(value(page));
        configured = configured && OvWebContentText::isFetchableUrl(url) &&
                     OvWebContentText::isUsableContentHost(url.authority(QUrl::FullyEncoded));
    }
    if (m_Enabled && !configured) {
        OvWriteLog(Ov_LOG_NOTICE,
                   QStringLiteral("OvWebContentRefresh: off, no operator content server is set up "
                                  "(WebContentHost and the three page URLs)"),
                   QStringLiteral("Form.log"));
        m_Enabled = false;
    }
    if (m_Enabled)
        connect(this, &OvWebContentRefresh::startUpdateHtml, this, &OvWebContentRefresh::startUpdate);
    if (m_Bean) {
        connect(m_Bean, &OvServiceConnectBeanForUiRead::signalConnectTimeChanged, this,
                &OvWebContentRefresh::slotConnectTimeChanged);
        connect(m_Bean, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
                &OvWebContentRefresh::slotConnectStatusChanged);
    }
}

OvWebContentRefresh::~OvWebContentRefresh() = default;

void OvWebContentRefresh::slotConnectTimeChanged()
{
    if (!m_Bean)
        return;
    // The whole second of the connection time equals the refresh second: at most two
    // signals of a 500 ms timer, of which the first starts the chain.
    const qint64 elapsed = qint64(m_Bean->m_ConnectionInfo.m_DurationInMS);
    if (elapsed / 1000 != m_RefreshAtMs / 1000 || elapsed < m_RefreshAtMs)
        return;
    if (m_DoneThisConnection || m_Running)
        return;
    m_DoneThisConnection = true;
    emit startUpdateHtml();
}

void OvWebContentRefresh::slotConnectStatusChanged()
{
    // A new connection may refresh again.
    if (m_Bean && m_Bean->m_ConnectState == CONNECT_STATE_DISCONNECTED)
        m_DoneThisConnection = false;
}

OvLocalHtmlUpdate *OvWebContentRefresh::newUpdater(QPointer<OvLocalHtmlUpdate> &slot)
{
    // The updaters of an earlier refresh are done; only the newest are kept.
    if (slot)
        slot->deleteLater();
    slot = new OvLocalHtmlUpdate(this);
    connect(slot, &OvLocalHtmlUpdate::runEnded, this, &OvWebContentRefresh::slotRunEnded);
    return slot;
}

void OvWebContentRefresh::startUpdate()
{
    if (m_Running)
        return;
    m_Running = true;
    OvLocalHtmlUpdate *side = newUpdater(m_Side);
    connect(side, &OvLocalHtmlUpdate::updateSideImgFinished, this, &OvWebContentRefresh::slotUpdateSideHtml);
    side->updateSideHtml();
}

void OvWebContentRefresh::slotUpdateSideHtml()
{
    OvLocalHtmlUpdate *mini = newUpdater(m_Mini);
    connect(mini, &OvLocalHtmlUpdate::updateMiniImgFinished, this, &OvWebContentRefresh::slotUpdateMiniHtml);
    mini->updateMiniHtml();
}

void OvWebContentRefresh::slotUpdateMiniHtml()
{
    OvLocalHtmlUpdate *home = newUpdater(m_Home);
    connect(home, &OvLocalHtmlUpdate::updateAllHtmlFinished, this, &OvWebContentRefresh::slotUpdateLocalHtml);
    home->updateMainHtml();
}

void OvWebContentRefresh::slotUpdateLocalHtml()
{
    connect(m_Home, &OvLocalHtmlUpdate::signalDealAllDownloadFolderFinished, this,
            &OvWebContentRefresh::signalDealAllDownloadFolderFinished, Qt::UniqueConnection);
    connect(m_Home, &OvLocalHtmlUpdate::installEnded, this, &OvWebContentRefresh::slotInstallEnded,
            Qt::UniqueConnection);
    m_Home->dealWebpageDownloadFolder();
}

void OvWebContentRefresh::slotInstallEnded(bool installed)
{
    m_Running = false;
    emit refreshEnded(installed);
}

// A run that fails its check ends the chain; a checked run's own signal goes on.
void OvWebContentRefresh::slotRunEnded(bool checked)
{
    if (checked || !m_Running)
        return;
    m_Running = false;
    emit refreshEnded(false);
}
