#pragma once
// Fetches a fresh copy of one operator page (home page, side advertisement or mini
// window page) with its images and, for the home page, its style sheet into a download
// folder of its own, checks that the copy is complete, and installs checked copies
// over the offline pages. Transfers go over https only, with the certificate checked
// (against PublicConfig/WebContentCaFile when it is set), one at a time, each file
// bounded in size; a run that breaks a rule ends silently and installs nothing.
#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringList>
#include <QUrl>

#include <memory>

class QNetworkReply;
class QThread;

class OvLocalHtmlUpdate : public QObject {
    Q_OBJECT
public:
    enum Kind { KindHome = 0, KindSide = 1, KindMini = 2 };
    enum Phase { PhasePage = 0, PhaseImages = 1, PhaseStyleSheet = 2 };

    // Bounds of one run.
    static constexpr qint64 kMaxPageBytes = 1 << 20;
    static constexpr qint64 kMaxResourceBytes = 2 << 20;
    static constexpr int kMaxReferences = 64;
    static constexpr int kMaxRedirects = 5;
    static constexpr int kTransferTimeoutMs = 30000;

    explicit OvLocalHtmlUpdate(QObject *parent = nullptr);
    ~OvLocalHtmlUpdate() override;

    void updateMainHtml();
    void updateSideHtml();
    void updateMiniHtml();

    // Installs the home, side and mini download folders in this order, stopping at the
    // first that fails, on a thread of its own; then, on the updater's thread,
    // signalDealAllDownloadFolderFinished() when all three installed, and installEnded(). The
    // three steps themselves run on the caller's thread.
    void dealWebpageDownloadFolder();
    bool dealHomeWebpageDownloadFolder();
    bool dealSideAdWebpageDownloadFolder();
    bool dealMiniWindowWebpageDownloadFolder();

    // What tests and the refresh may look at.
    bool isRunning() const { return m_Running; }
    QString downloadFolder(Kind kind) const { return m_DownloadFolders[kind]; }
    QStringList imageReferences() const { return m_ImageReferences; }
    QStringList styleSheetReferences() const { return m_StyleReferences; }
    // Every URL requested so far (redirect targets included), for tests.
    QList<QUrl> requestedUrls() const { return m_Requested; }

signals:
    void updateAllHtmlFinished();
    void updateSideImgFinished();
    void updateMiniImgFinished();
    void signalDealAllDownloadFolderFinished();
    // Every run's end, checked or not (false); for the refresh and tests.
    void runEnded(bool checked);
    void installEnded(bool installed);

    void updateHtmlFinished();
    void updateOneImgFinished();
    void updateImgFinished();
    void updateCssFinished();

private slots:
    void downloadRes();
    void downloadOneImgFinish();
    void downloadImgFinish();
    void downLoadMainFinish();
    void httpFinished();
    void httpReadyRead();
    void updateDataReadProgress(qint64 bytesRead, qint64 totalBytes);

private:
    void finishInstall(bool installed);
    void startRun(Kind kind, const QString &pageUrl);
    void endRun(bool checked);
    void updateLocalHtml(const QUrl &url);
    void startRequest(const QUrl &url);
    void abortTransfer();
    bool transferComplete() const;
    bool followRedirect(QNetworkReply *reply);
    void releaseReply();
    qint64 currentBound() const;
    bool readLocalHtml();
    bool checkMainResIsOk() const;
    bool checkSideResIsOk() const;
    void clearDownloadFolder() const;
    void configureTls();

    // Install helpers.
    bool installAdFolder(const QString &folder, const QString &installedPage, const QString &width,
                         const QString &height);
    void updateOriginalHomeHtmlFile2New(const QString &source, const QString &destination) const;
    void updateOriginalAdHtmlFile2New(const QString &adPage, const QString &destination,
                                      const QString &imageName) const;

    int m_Kind = KindHome;
    int m_Phase = PhasePage;
    QUrl m_CurrentUrl;
    QNetworkAccessManager m_Manager;
    QPointer<QNetworkReply> m_Reply;
    std::unique_ptr<QFile> m_File;

    QString m_OfflinePath;
    QString m_PageUrls[3];
    QString m_InstalledPages[3];
    QString m_ResFolderName;
    QString m_CssFolderName;
    QString m_TempFolders[3];
    QString m_SideWidth, m_SideHeight, m_MiniWidth, m_MiniHeight;
    QString m_ResourceBase;
    QString m_CaFile;
    QSslConfiguration m_Tls;
    QString m_DownloadFolders[3];
    QString m_OfflineFolder;
    QThread *m_InstallThread = nullptr;

    QString m_DownloadFolder;
    QString m_PagePath;
    QStringList m_PageLines;
    QStringList m_ImageReferences;
    QStringList m_StyleReferences;
    int m_ImageCount = -1;
    int m_ImageIndex = -1;
    qint64 m_BytesReceived = -1;
    qint64 m_BytesTotal = 0;
    qint64 m_Written = 0;
    int m_Redirects = 0;
    bool m_TransferFailed = false;
    bool m_RunFailed = false;
    bool m_Running = false;
    QList<QUrl> m_Requested;
};
