// Install of checked downloads over the offline web content: pages rewritten to point
// at local files, images and style sheets copied into their folders. Every file is
// written to a temporary file and renamed over the old one, so an installed page is
// never left empty or half written, and a page whose source cannot be read stays as
// it was. The install reads only the updater's configuration, never a run's state.
#include "OvLocalHtmlUpdate.h"

#include "OvHandOver.h"
#include "OvWebContentText.h"
#include "OvWholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

// Visible regular files of a download folder, largest first, equal sizes by name.
QFileInfoList listDownloadFolder(const QString &path)
{
    QFileInfoList files = QDir(path).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QFileInfo &f) { return !f.isFile() || f.isSymLink() || f.isHidden(); }),
                files.end());
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.size() != b.size() ? a.size() > b.size() : a.fileName() < b.fileName();
    });
    return files;
}

bool holdsEmptyFile(const QFileInfoList &files)
{
    return std::any_of(files.begin(), files.end(), [](const QFileInfo &f) { return f.size() == 0; });
}

bool readLines(const QString &path, QStringList *lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    while (!in.atEnd())
        *lines << in.readLine();
    return in.status() == QTextStream::Ok;
}

bool writeLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return OvWholeFile::Write(path, bytes, OvWholeFile::Shared);
}

// A copy that replaces the destination in one step; equal paths are left alone.
bool copyFileToPath(const QString &source, const QString &destination)
{
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(destination).absoluteFilePath())
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    return in.error() == QFile::NoError && OvWholeFile::Write(destination, bytes, OvWholeFile::Shared);
}

} // namespace

// The files are written on a thread of their own (each is synced to disk before its
// rename), so the GUI thread goes on meanwhile; the result comes back as an event.
void OvLocalHtmlUpdate::dealWebpageDownloadFolder()
{
    if (m_InstallThread)
        return;
    m_InstallThread = QThread::create([this] {
        const bool installed = dealHomeWebpageDownloadFolder() && dealSideAdWebpageDownloadFolder()
            && dealMiniWindowWebpageDownloadFolder();
        OvHandOver::invokeQueued(this, [this, installed] { finishInstall(installed); });
    });
    m_InstallThread->start();
}

void OvLocalHtmlUpdate::finishInstall(bool installed)
{
    if (m_InstallThread) {
        m_InstallThread->wait();
        delete m_InstallThread;
        m_InstallThread = nullptr;
    }
    if (installed)
        emit signalDealAllDownloadFolderFinished();
    emit installEnded(installed);
}

bool OvLocalHtmlUpdate::dealHomeWebpageDownloadFolder()
{
    const QString &offline = m_OfflineFolder;
    const QFileInfoList files = listDownloadFolder(offline + m_TempFolders[KindHome]);
    if (holdsEmptyFile(files))
        return false;
    // The offline folder's own resource and style-sheet folders are made on first use.
    if (!files.isEmpty()) {
        QDir().mkpath(offline + m_ResFolderName);
        QDir().mkpath(offline + m_CssFolderName);
    }
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        if (name.contains(QLatin1String(".html")))
            updateOriginalHomeHtmlFile2New(file.absoluteFilePath(), offline + m_InstalledPages[KindHome]);
        else if (name.contains(QLatin1String(".css")))
            copyFileToPath(file.absoluteFilePath(), offline + m_CssFolderName + QLatin1Char('/') + name);
        else
            copyFileToPath(file.absoluteFilePath(), offline + m_ResFolderName + QLatin1Char('/') + name);
    }
    return true;
}

bool OvLocalHtmlUpdate::dealSideAdWebpageDownloadFolder()
{
    return installAdFolder(m_TempFolders[KindSide], m_InstalledPages[KindSide], m_SideWidth, m_SideHeight);
}

bool OvLocalHtmlUpdate::dealMiniWindowWebpageDownloadFolder()
{
    return installAdFolder(m_TempFolders[KindMini], m_InstalledPages[KindMini], m_MiniWidth, m_MiniHeight);
}

bool OvLocalHtmlUpdate::installAdFolder(const QString &folder, const QString &installedPage, const QString &width,
                                        const QString &height)
{
    const QString &offline = m_OfflineFolder;
    const QFileInfoList files = listDownloadFolder(offline + folder);
    if (holdsEmptyFile(files))
        return false;
    if (!files.isEmpty())
        QDir().mkpath(offline + m_ResFolderName);
    QString adPage;
    QString imageName;
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        if (name.contains(QLatin1String(".html"))) {
            adPage = file.absoluteFilePath();
            continue;
        }
        const QString sized = OvWebContentText::sizedImageName(name, width, height);
        // The configured size names a file in the resources folder and nothing else.
        if (!OvWebContentText::isPlainFileName(sized))
            continue;
        copyFileToPath(file.absoluteFilePath(), offline + m_ResFolderName + QLatin1Char('/') + sized);
        imageName = sized;
    }
    updateOriginalAdHtmlFile2New(adPage, offline + installedPage, imageName);
    return true;
}

void OvLocalHtmlUpdate::updateOriginalHomeHtmlFile2New(const QString &source, const QString &destination) const
{
    QStringList lines;
    if (!QFileInfo::exists(source) || !readLines(source, &lines))
        return;
    for (QString &line : lines)
        line = OvWebContentText::rewriteHomeLine(line, m_CssFolderName, m_ResFolderName);
    writeLines(destination, lines);
}

void OvLocalHtmlUpdate::updateOriginalAdHtmlFile2New(const QString &adPage, const QString &destination,
                                                     const QString &imageName) const
{
    QStringList downloaded;
    if (adPage.isEmpty() || !QFileInfo::exists(adPage) || !readLines(adPage, &downloaded))
        return;
    const QString anchor = OvWebContentText::advertisementAnchor(downloaded.join(QString()));
    QStringList lines;
    // A missing installed page is created (empty); one that cannot be read stays.
    if (QFileInfo::exists(destination) && !readLines(destination, &lines))
        return;
    for (QString &line : lines)
        line = OvWebContentText::rewriteAdLine(line, anchor, m_ResFolderName, imageName);
    writeLines(destination, lines);
}
