/*
 * Resolves the program's folders against one working folder and offers a few application-wide
 * helpers: opening a URL, adding style sheets, formatting times and setting the time zone. Folder
 * getters pass a default name or a configured one through CheckAppWorkingSubDirPath(), which asks
 * for the working folder anew each time. A changed working folder therefore shows in the next
 * call, but not in paths already handed out.
 */
#include "OvGlobalEnv.h"

#include "OvStyleSheetText.h"

#include "OvConfigValue.h"
#include "OvUrlPolicy.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#include <cstdlib>

const QString OvGlobalEnv::DefaultLogPath = QStringLiteral("Log");
const QString OvGlobalEnv::DefaultConfigPath = QStringLiteral("Config");
const QString OvGlobalEnv::DefaultQssPath = QStringLiteral("qss");
const QString OvGlobalEnv::DefaultLanguagePath = QStringLiteral("Language");
const QString OvGlobalEnv::DefaultSkinPath = QStringLiteral("Skin");
const QString OvGlobalEnv::DefaultUiFilePath = QStringLiteral("UiFile");
const QString OvGlobalEnv::DefaultRecordPath = QStringLiteral("Record");
const QString OvGlobalEnv::DefaultDBPath = QStringLiteral("OvDb");
const QString OvGlobalEnv::DefaultSoundPath = QStringLiteral("Sound");
const QString OvGlobalEnv::DefaultHelpPath = QStringLiteral("Help");
const QString OvGlobalEnv::DefaultAppName = QStringLiteral("Dravelo");
const QString OvGlobalEnv::DefaultPluginsPath = QStringLiteral("plugins");
const QString OvGlobalEnv::DefaultImagePath = QStringLiteral("Image");
const QString OvGlobalEnv::DefaultUserDataPath = QStringLiteral("userdata");
const QString OvGlobalEnv::DefaultModemListPath = QStringLiteral("ModemList");
const QString OvGlobalEnv::DefaultDownloadPath = QStringLiteral("download");

namespace {

QString g_AppWorkingPath;  // empty: the executable's folder

const QString kLauncherScript = QStringLiteral("/Data/launchFirefox.sh");

} // namespace

void OvGlobalEnv::SetAppWorkingPath(const QString &path)
{
    // Made absolute now, so a later change of the current directory does not move it. An empty
    // path brings back the executable's folder.
    g_AppWorkingPath = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QDir OvGlobalEnv::CheckAppWorkingDir()
{
    return QDir(GetAppWorkingPath());
}

QString OvGlobalEnv::CheckAppWorkingSubDirPath(const QString &name)
{
    // An absolute name, such as a configured folder elsewhere, is returned untouched and ignores
    // the working folder. A relative one is joined and cleaned: "qss" under "/opt/app" gives
    // "/opt/app/qss".
    if (QDir::isAbsolutePath(name))
        return name;
    return QDir::toNativeSeparators(QDir::cleanPath(CheckAppWorkingDir().absoluteFilePath(name)));
}

QString OvGlobalEnv::GetAppWorkingPath()
{
    if (!g_AppWorkingPath.isEmpty())
        return g_AppWorkingPath;
    // Before the application object: the executable's folder, as the object tells it.
    if (!QCoreApplication::instance())
        return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    // applicationDirPath() needs the application object, hence the separate branch above for
    // earlier calls.
    return QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

QString OvGlobalEnv::GetLogAbsolutePath() { return CheckAppWorkingSubDirPath(DefaultLogPath); }
QString OvGlobalEnv::GetCofigAbsolutePath() { return CheckAppWorkingSubDirPath(DefaultConfigPath); }
QString OvGlobalEnv::GetQssAbsolutePath()
{
    // The setting may be relative or absolute; the default name serves only when the entry is
    // absent.
    return CheckAppWorkingSubDirPath(OvConfig::text({OvConfigSection::Public, QStringLiteral("QssFileDir")}, DefaultQssPath));
}
QString OvGlobalEnv::GetLanguageAbsolutePath() { return CheckAppWorkingSubDirPath(DefaultLanguagePath); }
QString OvGlobalEnv::GetSkinAbsolutePath()
{
    return CheckAppWorkingSubDirPath(OvConfig::text({OvConfigSection::Public, QStringLiteral("SkinFileDir")}, DefaultSkinPath));
}
QString OvGlobalEnv::GetUiFileAbsolutePath()
{
    return CheckAppWorkingSubDirPath(OvConfig::text({OvConfigSection::Public, QStringLiteral("UiFileDir")}, DefaultUiFilePath));
}
QString OvGlobalEnv::GetRecordAbsolutePath() { return CheckAppWorkingSubDirPath(DefaultRecordPath); }
QString OvGlobalEnv::GetDBAbsolutePath() { return CheckAppWorkingSubDirPath(DefaultDBPath); }
QString OvGlobalEnv::GetSoundAbsolutePath() { return CheckAppWorkingSubDirPath(DefaultSoundPath); }
QString OvGlobalEnv::GetHelpAbsolutePath() { return CheckAppWorkingSubDirPath(DefaultHelpPath); }
QString OvGlobalEnv::GetPluginsAbsolutePath() { return CheckAppWorkingSubDirPath(DefaultPluginsPath); }
QString OvGlobalEnv::GetImageAbsolutePath() { return CheckAppWorkingSubDirPath(DefaultImagePath); }
QString OvGlobalEnv::GetUserDataAbsolutePath() { return CheckAppWorkingSubDirPath(DefaultUserDataPath); }
QString OvGlobalEnv::GetModemListAbsolutePath() { return CheckAppWorkingSubDirPath(DefaultModemListPath); }
QString OvGlobalEnv::GetUpdateAbsolutePath()
{
    return QDir::toNativeSeparators(CheckAppWorkingSubDirPath(DefaultDownloadPath));
}
QString OvGlobalEnv::GetSavedUpdateReslutPath() { return QString(); }
QString OvGlobalEnv::getQuickStartGuideAndUserManualDirPath()
{
    return QDir::toNativeSeparators(GetAppWorkingPath());
}

QString OvGlobalEnv::getAppName()
{
    return OvConfig::text({OvConfigSection::Public, QStringLiteral("SoftwareName")}, DefaultAppName);
}

int OvGlobalEnv::GetCurrentOS()
{
    return OsLinux;
}

// Returns false when the policy yields no argument, and then nothing is started and failed is not
// called. True means only that a start was requested; a launcher that cannot start or ends badly
// is reported later through failed, which needs a running event loop.
bool OvGlobalEnv::openUrlForLinux(const QString &url, std::function<void()> failed)
{
    const QString argument = OvUrlPolicy::LaunchArgument(url, GetHelpAbsolutePath());
    if (argument.isEmpty())
        return false;
    // Program and one argument: no shell, no splitting at blanks. The launcher leaves
    // the browser running on its own and ends, so the program never waits on it.
    auto *launcher = new QProcess(QCoreApplication::instance());
    launcher->setProgram(GetAppWorkingPath() + kLauncherScript);
    launcher->setArguments({argument});
    // Both outputs go to the null device, so neither the launcher nor a browser inheriting them
    // writes into pipes this process would have to read.
    launcher->setStandardOutputFile(QProcess::nullDevice());
    launcher->setStandardErrorFile(QProcess::nullDevice());
    // Captures by value, because it runs after this function has returned. deleteLater() is needed
    // since the call comes from the launcher's own signal, and an empty failed must be tested
    // because calling it would throw.
    const auto report = [launcher, failed](bool ok) {
        launcher->deleteLater();
        if (!ok && failed)
            failed();
    };
    // A crash or any exit code other than 0 counts as failure.
    QObject::connect(launcher, &QProcess::finished, launcher, [report](int code, QProcess::ExitStatus status) {
        report(status == QProcess::NormalExit && code == 0);
    });
    // A failed start never emits finished(), so it is reported here. Other errors are left out: a
    // crash emits finished() as well, and failed would be called twice.
    QObject::connect(launcher, &QProcess::errorOccurred, launcher, [report](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            report(false);
    });
    launcher->start();
    return true;
}

// Adds to the present style sheet instead of replacing it, so the order of calls matters: of
// equally specific rules the later one wins. Loading a file twice adds its rules twice, and an
// unreadable file changes nothing.
void OvGlobalEnv::setAppStyleSheet(const QString &fileName)
{
    QFile file(GetQssAbsolutePath() + QDir::separator() + fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // Only the text before the first zero byte counts: with one at index 3, three bytes remain.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // The cast gives null without an application object or with one that has no widgets, and the
    // sheet is then dropped.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(app->styleSheet() + OvStyleSheetText::Compact(QString::fromUtf8(bytes)));
}

QString OvGlobalEnv::getDateTimeStyleYMD(QDateTime dateTime)
{
    const QString style = OvConfig::text({OvConfigSection::Public, QStringLiteral("TimeStyleShow")});
    // An absent or empty setting means the system locale's short format. Otherwise the setting is
    // a Qt format string: "HH:mm" shows 14:05.
    if (style.isEmpty())
        return QLocale::system().toString(dateTime, QLocale::ShortFormat);
    return dateTime.toString(style);
}

// Keeps a TZ that is already set. Call it before other threads start, since setenv() changes the
// environment they may be reading; child processes started later inherit the value.
void OvGlobalEnv::pinLocalTimeZone()
{
    // ":/etc/localtime" is the C library's own default zone, so local times stay the same.
    if (!std::getenv("TZ"))
        ::setenv("TZ", ":/etc/localtime", 0);
}
