#pragma once
// Folders of the program, operating-system id, application name, style sheets,
// the browser launcher and the configured date-time style. Static members only.
#include <QDateTime>
#include <QDir>
#include <QString>

#include <functional>

class OvGlobalEnv {
public:
    OvGlobalEnv() = delete;

    // Operating-system ids that other parts compare against.
    enum OsId { OsWindows = 0, OsMac = 1, OsLinux = 2 };

    static const QString DefaultLogPath;
    static const QString DefaultConfigPath;
    static const QString DefaultQssPath;
    static const QString DefaultLanguagePath;
    static const QString DefaultSkinPath;
    static const QString DefaultUiFilePath;
    static const QString DefaultRecordPath;
    static const QString DefaultDBPath;
    static const QString DefaultSoundPath;
    static const QString DefaultHelpPath;
    static const QString DefaultAppName;
    static const QString DefaultPluginsPath;
    static const QString DefaultImagePath;
    static const QString DefaultUserDataPath;
    static const QString DefaultModemListPath;
    static const QString DefaultDownloadPath;

    // Names the system's default zone in TZ when TZ is unset, before any thread starts.
    // Without it the C library reads the zone file again at every conversion of a
    // local date and time into a point in time (each stored time of a list it loads).
    static void pinLocalTimeZone();

    // The application directory is the executable's folder. Embedders and tests may
    // point it elsewhere; an empty path restores the executable's folder.
    static void SetAppWorkingPath(const QString &path);

    static QDir CheckAppWorkingDir();
    static QString CheckAppWorkingSubDirPath(const QString &name);
    static QString GetAppWorkingPath();

    static QString GetLogAbsolutePath();
    static QString GetCofigAbsolutePath();
    static QString GetQssAbsolutePath();
    static QString GetLanguageAbsolutePath();
    static QString GetSkinAbsolutePath();
    static QString GetUiFileAbsolutePath();
    static QString GetRecordAbsolutePath();
    static QString GetDBAbsolutePath();
    static QString GetSoundAbsolutePath();
    static QString GetHelpAbsolutePath();
    static QString GetPluginsAbsolutePath();
    static QString GetImageAbsolutePath();
    static QString GetUserDataAbsolutePath();
    static QString GetModemListAbsolutePath();
    static QString GetUpdateAbsolutePath();
    static QString GetSavedUpdateReslutPath();
    static QString getQuickStartGuideAndUserManualDirPath();

    static QString getAppName();
    static int GetCurrentOS();

    // Starts "Data/launchFirefox.sh" beside the program with the URL as its single
    // argument. Only http/https/ftp URLs and files inside the Help folder are opened;
    // returns false for anything else. The launcher ends within moments; when it
    // cannot be started or no browser could be, `failed` runs later on the GUI thread
    // (this call never waits).
    static bool openUrlForLinux(const QString &url, std::function<void()> failed = {});

    // Appends the named file of the qss folder to the application's style sheet.
    static void setAppStyleSheet(const QString &fileName);

    static QString getDateTimeStyleYMD(QDateTime dateTime);
};
