#pragma once
// The refresh of the operator web content: ten seconds into a connection, once per
// connection, the side advertisement, mini window and home page are downloaded one
// after another, each only after the one before passed its check; then the three are
// installed over the offline pages and signalDealAllDownloadFolderFinished() tells the
// views to reload. Nothing starts unless PublicConfig/NeedUpdateHtml is a number other
// than 0 and the operator's content server is set up: WebContentHost and the three page
// URLs (https) name real hosts, not example names. Everything runs on the GUI thread; the transfers are asynchronous.
#include <QObject>
#include <QPointer>

class OvLocalHtmlUpdate;
class OvServiceConnectBeanForUiRead;

class OvWebContentRefresh : public QObject {
    Q_OBJECT
public:
    // The connection time (ms) whose whole second starts the refresh.
    static constexpr qint64 kRefreshAtMs = 10000;

    OvWebContentRefresh(OvServiceConnectBeanForUiRead *connectBean, QObject *parent = nullptr);
    ~OvWebContentRefresh() override;

    // Tests start the refresh earlier in a connection.
    void setRefreshAtMs(qint64 ms) { m_RefreshAtMs = ms; }
    bool isRunning() const { return m_Running; }
    bool isEnabled() const { return m_Enabled; }

signals:
    void startUpdateHtml();
    void signalDealAllDownloadFolderFinished();
    // The chain stopped at a failed run (false) or after a full install (true).
    void refreshEnded(bool installed);

public slots:
    void slotConnectTimeChanged();
    void slotConnectStatusChanged();
    void startUpdate();

private slots:
    void slotUpdateSideHtml();
    void slotUpdateMiniHtml();
    void slotUpdateLocalHtml();
    void slotRunEnded(bool checked);
    void slotInstallEnded(bool installed);

private:
    OvLocalHtmlUpdate *newUpdater(QPointer<OvLocalHtmlUpdate> &slot);

    OvServiceConnectBeanForUiRead *m_Bean;
    qint64 m_RefreshAtMs = kRefreshAtMs;
    bool m_Enabled = false;
    bool m_Running = false;
    bool m_DoneThisConnection = false;
    QPointer<OvLocalHtmlUpdate> m_Side;
    QPointer<OvLocalHtmlUpdate> m_Mini;
    QPointer<OvLocalHtmlUpdate> m_Home;
};
