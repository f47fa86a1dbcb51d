// Second process for the log tests: four threads log 250 numbered lines each into
// the program folder's "Service.log", then the process ends as the mode says.
// Arguments: folder mode, where mode is "return" (leaves main), "exit" (calls exit
// with the application still up) or "hold" (says "logged", then waits to be killed).
#include "OvGlobalEnv.h"
#include "OvLog.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir::setCurrent(folder);
    OvGlobalEnv::SetAppWorkingPath(folder);
    OvLog::Init();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i)
                OvWriteLog(Ov_LOG_NOTICE, QStringLiteral("t%1 n%2").arg(t).arg(i), QStringLiteral("Service.log"));
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    if (std::strcmp(argv[2], "exit") == 0)
        std::exit(0);
    if (std::strcmp(argv[2], "hold") == 0) {
        std::puts("logged");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    return 0;
}
