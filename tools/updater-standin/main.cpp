// pem-updater-standin: serves the updater link for the program in a folder, for tests
// and demonstrations (see UpdaterStandin.h for what it does).
//
//   pem-updater-standin --program-dir <folder> [--server <http://host:port>]
//                       [--answer close|switch|userCancelUpdate|none]
#include "OvGlobalEnv.h"
#include "UpdaterStandin.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    UpdaterStandin::Options options;
    QString programDir;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--program-dir") && hasValue)
            programDir = args.at(++i);
        else if (arg == QLatin1String("--server") && hasValue)
            options.serverUrl = args.at(++i);
        else if (arg == QLatin1String("--answer") && hasValue)
            options.answer = args.at(++i);
        else {
            std::fprintf(stderr, "usage: %s --program-dir <folder> [--server <url>] [--answer close|switch|userCancelUpdate|none]\n",
                         argv[0]);
            return 2;
        }
    }
    if (programDir.isEmpty()) {
        std::fprintf(stderr, "--program-dir is required\n");
        return 2;
    }
    // The configuration store works on the program's folder, as the program does.
    OvGlobalEnv::SetAppWorkingPath(programDir);
    UpdaterStandin standin(options);
    if (!standin.listen())
        return 1;
    return QCoreApplication::exec();
}
