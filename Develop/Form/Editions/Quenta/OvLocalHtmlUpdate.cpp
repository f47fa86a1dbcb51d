// Download runs of the operator web content. A run requests its page, then (home) its
// images one after another and its first style sheet, or (side, mini) the first image
// the page names, and ends with its check. Only https URLs are requested: the
// configured page URLs, home resources under the content host, and an advertisement
// image only when the page names it by an absolute https URL. Redirects are followed
// by hand, at most kMaxRedirects in a row and only to https.
#include "OvLocalHtmlUpdate.h"

#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"
#include "OvWebContentText.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTextStream>
#include <QThread>

namespace {

const QString kSection = QStringLiteral("PublicConfig");
// Indexed by Kind, so the order must follow the enum: KindSide is 1 and gives tmp/side/ under the
// offline folder.
const char *const kDownloadNames[3] = {"main", "side", "mini"};

QString configValue(const OvFunctionConfig &config, const char *key)
{
    return config.ReadConfigItem(kSection, QString::fromLatin1(key), QString());
}

// Folder + "/" + name without doubling a separator the folder already ends with.
QString inFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

OvLocalHtmlUpdate::OvLocalHtmlUpdate(QObject *parent) : QObject(parent)
{
    const OvFunctionConfig config(kOvConfigFileName, true);
    m_OfflinePath = configValue(config, "OfflinePath");
    m_PageUrls[KindHome] = configValue(config, "HomeOnlineUrl");
    m_PageUrls[KindSide] = configValue(config, "MainSideAdOnlineUrl");
    m_PageUrls[KindMini] = configValue(config, "MiniMainOnlineUrl");
    m_InstalledPages[KindHome] = configValue(config, "HomeOfflineHtml");
    m_InstalledPages[KindSide] = configValue(config, "SideAdOfflineHtml");
    m_InstalledPages[KindMini] = configValue(config, "MiniMainOfflineHtml");
    m_ResFolderName = configValue(config, "HomeOfflineHtmlRes");
    m_CssFolderName = configValue(config, "HomeOfflineHtmlstylecss");
    // These paths are relative to m_OfflineFolder and are read by the install, while runs write to
    // m_DownloadFolders, whose names are fixed below. The install picks up a run's files only when
    // both come to the same folder, for example tmp and main for the home page.
    const QString temp = configValue(config, "tempDownloadFolder");
    m_TempFolders[KindHome] = temp + QLatin1Char('/') + configValue(config, "tempDownloadFolderHome");
    m_TempFolders[KindSide] = temp + QLatin1Char('/') + configValue(config, "tempDownloadFolderAd");
    m_TempFolders[KindMini] = temp + QLatin1Char('/') + configValue(config, "tempDownloadFolderMin");
    m_SideWidth = configValue(config, "setSideAdImageWidth");
    m_SideHeight = configValue(config, "setSideAdImageHeight");
    m_MiniWidth = configValue(config, "setMiniMainImageWidth");
    m_MiniHeight = configValue(config, "setMiniMainImageHeight");
    m_ResourceBase = OvWebContentText::homeResourceBase(configValue(config, "WebContentHost"));
    m_CaFile = configValue(config, "WebContentCaFile");
    configureTls();

    // Ends with a separator, because the install appends folder and page names to it directly.
    m_OfflineFolder = OvGlobalEnv::GetAppWorkingPath() + QLatin1Char('/') + m_OfflinePath + QLatin1Char('/');
    for (int kind = KindHome; kind <= KindMini; ++kind)
        m_DownloadFolders[kind] = m_OfflineFolder + QStringLiteral("tmp/") + QLatin1String(kDownloadNames[kind]) + QLatin1Char('/');

    // The object listens to its own signals to chain the steps: page, images one by one, style
    // sheet, end. On the updater's thread these connections are direct, so an emit returns only
    // after the next step has been started or the run has ended.
    connect(this, &OvLocalHtmlUpdate::updateHtmlFinished, this, &OvLocalHtmlUpdate::downloadRes);
    connect(this, &OvLocalHtmlUpdate::updateOneImgFinished, this, &OvLocalHtmlUpdate::downloadOneImgFinish);
    connect(this, &OvLocalHtmlUpdate::updateImgFinished, this, &OvLocalHtmlUpdate::downloadImgFinish);
    connect(this, &OvLocalHtmlUpdate::updateCssFinished, this, &OvLocalHtmlUpdate::downLoadMainFinish);
}

OvLocalHtmlUpdate::~OvLocalHtmlUpdate()
{
    // Goes first, so that no transfer can call back into an object being taken apart.
    releaseReply();
    // An install under way finishes its files; its result is dropped.
    if (m_InstallThread) {
        // The install thread works through this object's members, so they must outlive it.
        m_InstallThread->wait();
        delete m_InstallThread;
    }
}

void OvLocalHtmlUpdate::updateMainHtml()
{
    // The run may end before this call returns: a refused URL or a file that cannot be opened
    // emits runEnded(false) at once.
    startRun(KindHome, m_PageUrls[KindHome]);
}

void OvLocalHtmlUpdate::updateSideHtml()
{
    startRun(KindSide, m_PageUrls[KindSide]);
}

void OvLocalHtmlUpdate::updateMiniHtml()
{
    startRun(KindMini, m_PageUrls[KindMini]);
}

void OvLocalHtmlUpdate::startRun(Kind kind, const QString &pageUrl)
{
    // A new run replaces one still going: its transfer is dropped unheard.
    releaseReply();
    // The replaced run emits no runEnded; a listener hears only of the run that took its place.
    m_File.reset();
    m_Kind = kind;
    m_Phase = PhasePage;
    m_DownloadFolder = m_DownloadFolders[kind];
    m_PageLines.clear();
    m_ImageReferences.clear();
    m_StyleReferences.clear();
    m_ImageCount = -1;
    m_ImageIndex = -1;
    m_Requested.clear();
    m_RunFailed = false;
    // Must be set before updateLocalHtml(), which may end the run at once; endRun() ignores a run
    // that is not marked as running.
    m_Running = true;
    // Files of an earlier run never pass for this run's.
    QDir().mkpath(m_DownloadFolder);
    clearDownloadFolder();
    updateLocalHtml(QUrl(pageUrl));
}

void OvLocalHtmlUpdate::endRun(bool checked)
{
    // Makes runEnded come at most once per run, even when several paths try to end it.
    if (!m_Running)
        return;
    // Cleared before the signal, so a listener may start the next run from its slot without having
    // it marked as ended here.
    m_Running = false;
    emit runEnded(checked);
}

void OvLocalHtmlUpdate::clearDownloadFolder() const
{
    // Only entries directly in the folder are listed; subfolders stay. Hidden and System bring in
    // dot files and broken links, and removing a link leaves its target alone.
    const QFileInfoList entries =
        QDir(m_DownloadFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || entry.isFile())
            QFile::remove(entry.absoluteFilePath());
    }
}

void OvLocalHtmlUpdate::updateLocalHtml(const QUrl &url)
{
    // Page, images and style sheet all pass through here, so this one test covers every first URL
    // of a transfer. Redirect targets get the same test in followRedirect().
    if (!OvWebContentText::isFetchableUrl(url)) {
        endRun(false);
        return;
    }
    m_CurrentUrl = url;
    QString name = OvWebContentText::fileNameOfUrl(url);
    // Side and mini pages get the suffix that checkSideResIsOk() and the install look for: a URL
    // name of getHtmlAd is stored as getHtmlAd.html. Their image keeps its name as it is.
    if (m_Phase == PhasePage && m_Kind != KindHome)
        name += QStringLiteral(".html");
    // The name comes from a URL and is joined to a folder path, so anything but a plain file name
    // ends the run.
    if (!OvWebContentText::isPlainFileName(name)) {
        endRun(false);
        return;
    }
    const QString path = inFolder(m_DownloadFolder, name);
    if (m_Phase == PhasePage)
        m_PagePath = path;
    // Removing the old entry first means that a link under this name is replaced rather than
    // written through. Two references with the same file name share one file, and the later
    // download replaces the earlier.
    QFile::remove(path);
    m_File = std::make_unique<QFile>(path);
    if (!m_File->open(QIODevice::WriteOnly)) {
        m_File.reset();
        endRun(false);
        return;
    }
    // Counted per file, not per run: each image may use the full number of redirects.
    m_Redirects = 0;
    startRequest(url);
}

// One TLS configuration for every request of the updater, so its connection to the
// content server is reused from one file to the next.
void OvLocalHtmlUpdate::configureTls()
{
    m_Tls = QSslConfiguration::defaultConfiguration();
    m_Tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_CaFile.isEmpty()) {
        const QString path = QFileInfo(m_CaFile).isAbsolute()
            ? m_CaFile
            : OvGlobalEnv::GetAppWorkingPath() + QLatin1Char('/') + m_CaFile;
        // Replaces the default authorities rather than adding to them, so with a configured file
        // only its certificates can vouch for the server.
        m_Tls.setCaCertificates(QSslCertificate::fromPath(path, QSsl::Pem));
    }
}

void OvLocalHtmlUpdate::startRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // Without the manual policy Qt could follow a redirect by itself, before the target has passed
    // isFetchableUrl().
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Applies to a stalled transfer, not to its whole length: after 30 seconds without data Qt
    // aborts the reply, which then reaches httpFinished() with an error.
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setSslConfiguration(m_Tls);
    m_BytesReceived = -1;
    m_BytesTotal = 0;
    // Starts again for each request, redirects included, so that the count can be compared with
    // the length announced by the last response alone.
    m_Written = 0;
    m_TransferFailed = false;
    m_Requested << url;
    m_Reply = m_Manager.get(request);
    connect(m_Reply, &QNetworkReply::finished, this, &OvLocalHtmlUpdate::httpFinished);
    connect(m_Reply, &QNetworkReply::readyRead, this, &OvLocalHtmlUpdate::httpReadyRead);
    connect(m_Reply, &QNetworkReply::downloadProgress, this, &OvLocalHtmlUpdate::updateDataReadProgress);
}

qint64 OvLocalHtmlUpdate::currentBound() const
{
    // 1048576 bytes for a page, 2097152 for an image or style sheet. Callers test with "greater
    // than", so a file of exactly the bound passes.
    return m_Phase == PhasePage ? kMaxPageBytes : kMaxResourceBytes;
}

void OvLocalHtmlUpdate::releaseReply()
{
    if (!m_Reply)
        return;
    QNetworkReply *reply = m_Reply;
    // Forgotten and disconnected before abort(), because abort() emits finished() at once and
    // would otherwise re-enter httpFinished(). Deletion is deferred since this is often called
    // from a slot of the reply itself.
    m_Reply = nullptr;
    reply->disconnect(this);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
}

// Past a bound the whole run fails: the transfer stops and its file goes.
void OvLocalHtmlUpdate::abortTransfer()
{
    releaseReply();
    if (m_File) {
        // Resetting m_File also makes httpReadyRead() return early should it be called again.
        m_File->close();
        m_File->remove();
        m_File.reset();
    }
    m_RunFailed = true;
    endRun(false);
}

void OvLocalHtmlUpdate::httpReadyRead()
{
    if (!m_Reply || !m_File)
        return;
    const QByteArray bytes = m_Reply->readAll();
    m_Written += bytes.size();
    // The bound is tested before the write, so the block that crosses it does not reach the disk.
    // A short write, as on a full disk, ends the run too.
    if (m_Written > currentBound() || m_File->write(bytes) != bytes.size())
        abortTransfer();
}

void OvLocalHtmlUpdate::updateDataReadProgress(qint64 bytesRead, qint64 totalBytes)
{
    m_BytesReceived = bytesRead;
    m_BytesTotal = totalBytes;
    // An announced length over the bound stops the transfer early, without waiting for the bytes.
    // Qt reports -1 for an unknown length; then only the received count matters.
    if (totalBytes > currentBound() || bytesRead > currentBound())
        abortTransfer();
}

bool OvLocalHtmlUpdate::followRedirect(QNetworkReply *reply)
{
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // A relative target is resolved against the URL that sent it: b.png from /a/page becomes
    // /a/b.png. With a limit of 5 the fifth redirect is followed and the sixth refused.
    const QUrl next = m_CurrentUrl.resolved(target);
    if (++m_Redirects > kMaxRedirects || !OvWebContentText::isFetchableUrl(next))
        return false;
    m_CurrentUrl = next;
    releaseReply();
    // The file keeps the name chosen from the first URL.
    if (!m_File || !m_File->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const int redirects = m_Redirects;
    startRequest(next);
    m_Redirects = redirects;
    return true;
}

// A transfer is complete when it ended without error and, when the server announced
// a length, exactly that many bytes arrived.
bool OvLocalHtmlUpdate::transferComplete() const
{
    // Valid once httpFinished() has set the flag for the transfer just ended; startRequest()
    // clears it.
    return !m_TransferFailed;
}

void OvLocalHtmlUpdate::httpFinished()
{
    QNetworkReply *reply = m_Reply;
    if (!reply)
        return;
    // A download the disk could not take whole (its last bytes are written only here)
    // is a failed one.
    bool writeFailed = false;
    if (m_File) {
        writeFailed = !m_File->flush();
        m_File->close();
        writeFailed = writeFailed || m_File->error() != QFileDevice::NoError;
    }
    bool failed = writeFailed || reply->error() != QNetworkReply::NoError;
    // A response without a status gives 0 here and so fails the 2xx test below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!failed && reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()) {
        if (followRedirect(reply))
            return;
        failed = true;
    } else if (!failed && (status < 200 || status > 299)) {
        failed = true;
    }
    // The reply can still be read after a failed followRedirect() has released it, because
    // deleteLater() acts only once control is back in the event loop.
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).isValid()
        ? reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
        : -1;
    if (failed && m_File)
        m_File->remove();
    // File and reply are let go before the switch, since the signals emitted there may already
    // start the next transfer. Releasing them afterwards would drop that new transfer instead.
    m_File.reset();
    releaseReply();
    // With 1000 bytes announced and 990 written the transfer counts as failed; without an
    // announced length (-1) this comparison is skipped.
    m_TransferFailed = failed || (announced >= 0 && announced != m_Written);

    switch (m_Phase) {
    case PhasePage:
        if (!transferComplete()) {
            endRun(false);
            return;
        }
        readLocalHtml();
        // Images and style sheets count together: 60 and 4 pass, 60 and 5 end the run before any
        // of them is requested.
        if (m_ImageReferences.size() + m_StyleReferences.size() > kMaxReferences) {
            endRun(false);
            return;
        }
        emit updateHtmlFinished();
        return;
    case PhaseImages:
        if (m_Kind == KindHome) {
            emit updateOneImgFinished();
        } else if (transferComplete() && checkSideResIsOk()) {
            if (m_Kind == KindSide)
                emit updateSideImgFinished();
            else
                emit updateMiniImgFinished();
            endRun(true);
        } else {
            endRun(false);
        }
        return;
    default:
        if (transferComplete() && checkMainResIsOk())
            emit updateCssFinished();
        else
            endRun(false);
        return;
    }
}

bool OvLocalHtmlUpdate::readLocalHtml()
{
    // If the page cannot be opened, both lists stay empty as startRun() left them, and the
    // following steps then end the run with false.
    QFile page(m_PagePath);
    if (!page.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&page);
    while (!in.atEnd())
        m_PageLines << in.readLine();
    m_ImageReferences = OvWebContentText::imageReferences(m_PageLines);
    m_StyleReferences = OvWebContentText::styleSheetReferences(m_PageLines);
    return true;
}

void OvLocalHtmlUpdate::downloadRes()
{
    m_Phase = PhaseImages;
    if (m_Kind == KindHome) {
        m_ImageCount = int(m_ImageReferences.size());
        m_ImageIndex = 0;
        // The run goes on to the style sheet, but checkMainResIsOk() asks for at least one image,
        // so it cannot end as checked.
        if (m_ImageCount == 0)
            emit updateImgFinished();
        else
            updateLocalHtml(OvWebContentText::homeResourceUrl(m_ResourceBase, m_ImageReferences.at(0)));
        return;
    }
    // Side and mini: the first image only, and only by an absolute https URL.
    if (m_ImageReferences.isEmpty())
        endRun(false);
    else
        updateLocalHtml(QUrl(m_ImageReferences.at(0), QUrl::StrictMode));
}

void OvLocalHtmlUpdate::downloadOneImgFinish()
{
    if (!m_Running)
        return;
    // With three images, downloadRes() requests index 0, this slot 1 and 2, and at 3 it moves on
    // to the style sheet.
    ++m_ImageIndex;
    if (m_ImageIndex < m_ImageCount)
        updateLocalHtml(OvWebContentText::homeResourceUrl(m_ResourceBase, m_ImageReferences.at(m_ImageIndex)));
    else
        emit updateImgFinished();
}

void OvLocalHtmlUpdate::downloadImgFinish()
{
    if (!m_Running)
        return;
    m_Phase = PhaseStyleSheet;
    if (m_StyleReferences.isEmpty())
        endRun(false);
    else
        updateLocalHtml(OvWebContentText::homeResourceUrl(m_ResourceBase, m_StyleReferences.at(0)));
}

void OvLocalHtmlUpdate::downLoadMainFinish()
{
    // Emitted while isRunning() is still true; runEnded(true) follows.
    emit updateAllHtmlFinished();
    endRun(true);
}

bool OvLocalHtmlUpdate::checkMainResIsOk() const
{
    const QDir folder(m_DownloadFolder);
    if (!folder.exists(QStringLiteral("Home screen.html")) || m_ImageReferences.isEmpty() || m_StyleReferences.isEmpty())
        return false;
    // Files were stored under fileNameOfUrl() of the full URL and are looked up by lastSegment()
    // of the reference, so the two must agree on the name.
    for (const QString &reference : m_ImageReferences) {
        if (!folder.exists(OvWebContentText::lastSegment(reference)))
            return false;
    }
    return folder.exists(OvWebContentText::lastSegment(m_StyleReferences.at(0)));
}

bool OvLocalHtmlUpdate::checkSideResIsOk() const
{
    const QDir folder(m_DownloadFolder);
    // Serves side and mini runs alike: both need a page stored as getHtmlAd.html and an image
    // whose URL gives the name getAd.
    return folder.exists(QStringLiteral("getHtmlAd.html")) && folder.exists(QStringLiteral("getAd"))
        && !m_ImageReferences.isEmpty();
}
