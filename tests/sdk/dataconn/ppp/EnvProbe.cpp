// Prints the system root path and the pppd program as the SDK sees them;
// run by PrivilegedEnvironmentTest as a set-group-id program.
#include <cstdio>

#include "dataconn/DialupProcess.h"
#include "pem/PemSysPath.h"

int main()
{
    std::printf("%s\n%s\n", pem::sysPath("/etc/ppp").c_str(), pem::dataconn::pppdProgram().c_str());
    return 0;
}
