#pragma once
// Downloads one file over HTTP(S) into the download folder, following redirections, and
// reports the end by a signal. The file is written through a temporary file and appears
// under its name only when the whole body arrived.
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

class OvHttpDownLoad : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultMaxRedirects = 10;
    static constexpr qint64 kDefaultMaxBytes = qint64(512) * 1024 * 1024;

    explicit OvHttpDownLoad(QObject *parent = nullptr);
    ~OvHttpDownLoad() override;

    // The folder the file is written into (no separator is added).
    void setDownLoadDir(const QString &folder);
    QString downLoadDir() const { return m_DownloadDir; }
    // Starts downloading; the end is reported by downLoadFileFinished or downLoadFileFailed.
    void downloadFile(QString address);

    void setMaxRedirects(int count) { m_MaxRedirects = count; }
    void setMaxBytes(qint64 bytes) { m_MaxBytes = bytes; }
    // The address in use (the last redirection target after a redirected download).
    QUrl currentUrl() const { return m_Url; }
    // Where the file of the last download is or will be saved.
    QString localFilePath() const { return m_LocalPath; }

signals:
    void downLoadFileFinished();
    void downLoadFileFailed();

public slots:
    void startRequest(QUrl url);
    void httpFinished();
    void httpReadyRead();
    void updateDataReadProgress(qint64 bytesRead, qint64 totalBytes);

private:
    bool openFile();
    void dropReply();
    void failLater();
    void fail();
    bool bodyComplete(const QNetworkReply &reply) const;
    static bool isHttpUrl(const QUrl &url);

    QUrl m_Url;
    QNetworkAccessManager *m_Manager = nullptr;
    QPointer<QNetworkReply> m_Reply;
    std::unique_ptr<QSaveFile> m_File;
    QNetworkProxy m_Proxy;
    QString m_DownloadDir;
    qint64 m_BytesReceived = -1;
    qint64 m_TotalBytes = 0;

    QString m_LocalPath;
    qint64 m_Written = 0;
    int m_Redirects = 0;
    int m_MaxRedirects = kDefaultMaxRedirects;
    qint64 m_MaxBytes = kDefaultMaxBytes;
};
