// Dials with the test profile on the modem of PEM_SYSROOT, writes "y" to its
// standard output once connected ("n" when the dial fails) and then waits to
// be killed: DialupSessionTest's stand-in for a program killed while online.
// A program of its own rather than a fork of the test, so nothing the test's
// other threads held at the moment of the fork can stop it.
#include <unistd.h>

#include "DialupTestProfile.h"
#include "StateLog.h"
#include "dataconn/ConnectInterface.h"
#include "pem/PemErrors.h"

namespace {
ppptest::StateLog stateLog;
void onState(u32 state) { stateLog.add(state); }
} // namespace

int main()
{
    ppptest::useShortDialupTiming();

    const ConnectProfile profile = ppptest::makeProfile();
    const bool up = Con_Init(CONNECT_OBJ_RAS) == PEM_ERROR_SUCCESS &&
                    Con_RegConnectionStateCallback(&onState) == PEM_ERROR_SUCCESS &&
                    Con_SetConnectProfile(&profile) == PEM_ERROR_SUCCESS && Con_Connect() == PEM_ERROR_SUCCESS &&
                    stateLog.waitForReports(1) && stateLog.states().back() == CONNECTION_STATE_CONNECTED;
    const char byte = up ? 'y' : 'n';
    if (write(STDOUT_FILENO, &byte, 1) != 1 || !up)
        return 1;
    for (;;)
        pause();
}
