#include "OvHttpDownLoad.h"

#include "OvDownloadFileName.h"
#include "OvGlobalEnv.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

OvHttpDownLoad::OvHttpDownLoad(QObject *parent)
    : QObject(parent)
    , m_DownloadDir(OvGlobalEnv::GetUpdateAbsolutePath())
{
}

OvHttpDownLoad::~OvHttpDownLoad()
{
    dropReply();
    // An unfinished temporary file is discarded with m_File.
}

void OvHttpDownLoad::dropReply()
{
    if (!m_Reply)
        return;
    m_Reply->disconnect(this);
    m_Reply->abort();
    m_Reply->deleteLater();
    m_Reply = nullptr;
}

void OvHttpDownLoad::setDownLoadDir(const QString &folder)
{
    m_DownloadDir = folder;
}

bool OvHttpDownLoad::isHttpUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void OvHttpDownLoad::downloadFile(QString address)
{
    dropReply(); // a download still under way is given up, never mixed into the new file
    m_Url = QUrl(address);
    m_Redirects = 0;
    m_LocalPath = m_DownloadDir + QLatin1Char('/') + downloadFileNameFor(m_Url);
    if (!isHttpUrl(m_Url) || !QDir().mkpath(m_DownloadDir) || !openFile()) {
        failLater();
        return;
    }
    startRequest(m_Url);
}

bool OvHttpDownLoad::openFile()
{
    m_File = std::make_unique<QSaveFile>(m_LocalPath);
    m_Written = 0;
    if (!m_File->open(QIODevice::WriteOnly)) {
        m_File.reset();
        return false;
    }
    return true;
}

void OvHttpDownLoad::failLater()
{
    QTimer::singleShot(0, this, [this] { emit downLoadFileFailed(); });
}

void OvHttpDownLoad::fail()
{
    m_File.reset(); // discards the temporary file; an earlier file of that name stays
    emit downLoadFileFailed();
}

void OvHttpDownLoad::startRequest(QUrl url)
{
    if (!m_Manager)
        m_Manager = new QNetworkAccessManager(this);
    m_BytesReceived = -1;
    m_TotalBytes = 0;

    QNetworkRequest request(url);
    // Redirections are followed here, one by one, so each target can be checked and counted.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_Reply = m_Manager->get(request);
    connect(m_Reply, &QNetworkReply::finished, this, &OvHttpDownLoad::httpFinished);
    connect(m_Reply, &QNetworkReply::readyRead, this, &OvHttpDownLoad::httpReadyRead);
    connect(m_Reply, &QNetworkReply::downloadProgress, this, &OvHttpDownLoad::updateDataReadProgress);
}

void OvHttpDownLoad::httpReadyRead()
{
    if (!m_Reply || !m_File)
        return;
    const QByteArray data = m_Reply->readAll();
    if (m_Written + data.size() > m_MaxBytes) {
        m_Reply->abort(); // finishes with an error, which drops the file
        return;
    }
    if (m_File->write(data) != data.size()) {
        m_File->cancelWriting();
        m_Reply->abort();
        return;
    }
    m_Written += data.size();
}

void OvHttpDownLoad::updateDataReadProgress(qint64 bytesRead, qint64 totalBytes)
{
    m_BytesReceived = bytesRead;
    m_TotalBytes = totalBytes;
}

bool OvHttpDownLoad::bodyComplete(const QNetworkReply &reply) const
{
    // Without an announced length, the end of the reply without an error ends the body.
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return !length.isValid() || length.toLongLong() == m_Written;
}

void OvHttpDownLoad::httpFinished()
{
    QNetworkReply *reply = m_Reply;
    if (!reply || sender() != reply)
        return;
    reply->deleteLater();
    m_Reply = nullptr;

    if (reply->error() != QNetworkReply::NoError) {
        fail();
        return;
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!target.isEmpty()) {
        const QUrl next = m_Url.resolved(target);
        const bool downgrade = m_Url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                               && next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
        if (++m_Redirects > m_MaxRedirects || !isHttpUrl(next) || downgrade || !openFile()) {
            fail();
            return;
        }
        m_Url = next; // the body of a redirection is not kept: the new file starts empty
        startRequest(m_Url);
        return;
    }

    if (status < 200 || status > 299 || !bodyComplete(*reply) || (m_File && !m_File->commit())) {
        fail();
        return;
    }
    m_File.reset();
    emit downLoadFileFinished();
}
