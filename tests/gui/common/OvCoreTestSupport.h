#pragma once
// A temporary program folder per test: working directory, application directory,
// fresh configuration stores and a fresh log configuration.
#include "OvConfigFile.h"
#include "OvGlobalEnv.h"
#include "OvLog.h"
#include "TempRoot.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace ovtest {

class ProgramFolderTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        OvConfigFile::DropSharedStores();
        OvGlobalEnv::SetAppWorkingPath(appDir());
    }
    void TearDown() override
    {
        OvConfigFile::DropSharedStores();
        OvGlobalEnv::SetAppWorkingPath(QString());
    }

    QString appDir() const { return QString::fromStdString(root.path()); }
    QString path(const QString &relative) const { return appDir() + QLatin1Char('/') + relative; }

    void writeConfig(const QString &xml) const { root.write("Config/OvConfig.xml", xml.toStdString()); }
    QString readFile(const QString &relative) const
    {
        flushLog();
        return QString::fromStdString(root.read(relative.toStdString()));
    }

    // The lines of today's file of a log purpose ("Service.log").
    QStringList logLines(const QString &name) const
    {
        flushLog();
        QFile file(path(QStringLiteral("Log/") + OvLog::GetLogFileName(name)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Lines are written by the log's own thread: wait until they are in their files.
    static void flushLog()
    {
        if (OvLog *log = OvLog::GetInstance())
            log->Flush();
    }

    // Starts the logger on this folder's configuration.
    static void startLog()
    {
        OvConfigFile::DropSharedStores();
        OvLog::Init();
    }
};

} // namespace ovtest
