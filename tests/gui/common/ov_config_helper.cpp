// Second process for the configuration tests: writes one item into the program
// folder's "OvConfig.xml" the way the program does. Arguments: folder section key value.
#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"

#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir::setCurrent(folder);
    OvGlobalEnv::SetAppWorkingPath(folder);
    std::puts("loading");
    std::fflush(stdout);
    OvFunctionConfig config(kOvConfigFileName);
    const bool ok = config.WriteConfigItem(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                           QString::fromLocal8Bit(argv[4]));
    return ok ? 0 : 1;
}
