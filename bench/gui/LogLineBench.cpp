// What a log line costs the thread that writes it, beside appending the same line to
// its file the way a line used to be written (open, append, close on the caller):
//   BM_LogLine_CallerShare        OvWriteLog at the threshold, one to four callers
//   BM_LogLine_BelowThreshold     a line under the threshold, no log server
//   BM_LogLine_AppendOnCaller     open, append and close the dated file per line
#include "OvConfigFile.h"
#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"
#include "OvLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kLogBenchText = QStringLiteral("getNetworkInfo PLMN=00101 rat=7 signal=23 state=1");

// One program folder for the whole run, the log at NOTICE with no log server.
struct LogBenchFolder {
    QTemporaryDir dir;
    LogBenchFolder()
    {
        OvGlobalEnv::SetAppWorkingPath(dir.path());
        QDir().mkpath(dir.path() + QStringLiteral("/Config"));
        QFile config(dir.path() + QStringLiteral("/Config/OvConfig.xml"));
        config.open(QIODevice::WriteOnly);
        config.write("<OvConfiguration><LogConfig><config id=\"DefaultLogLevel\" value=\"1\"/>"
                     "<config id=\"LogServerEnabled\" value=\"0\"/></LogConfig></OvConfiguration>");
        config.close();
        OvConfigFile::DropSharedStores();
        OvLog::Init();
    }
};

LogBenchFolder &logBenchFolder()
{
    static LogBenchFolder folder;
    return folder;
}

void BM_LogLine_CallerShare(benchmark::State &state)
{
    logBenchFolder();
    for (auto _ : state)
        OvWriteLog(Ov_LOG_NOTICE, kLogBenchText, QStringLiteral("Service.log"));
    if (state.thread_index() == 0)
        OvLog::GetInstance()->Flush();
}
BENCHMARK(BM_LogLine_CallerShare)->ThreadRange(1, 4)->UseRealTime();

void BM_LogLine_BelowThreshold(benchmark::State &state)
{
    logBenchFolder();
    for (auto _ : state)
        OvWriteLog(Ov_LOG_DEBUG, kLogBenchText, QStringLiteral("Service.log"));
}
BENCHMARK(BM_LogLine_BelowThreshold);

void BM_LogLine_AppendOnCaller(benchmark::State &state)
{
    const QString path = logBenchFolder().dir.path() + QStringLiteral("/Log/") +
                         OvLog::GetLogFileName(QStringLiteral("Append.log"));
    QDir().mkpath(logBenchFolder().dir.path() + QStringLiteral("/Log"));
    const QByteArray line = (QStringLiteral("2026-03-12 09:05:07:042 [140234]NOTICE: ") + kLogBenchText + '\n').toUtf8();
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(line);
    }
}
BENCHMARK(BM_LogLine_AppendOnCaller);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    OvLog::Shutdown();
    return 0;
}
