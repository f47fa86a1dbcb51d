// Opens the AT service on the port given (under PEM_SYSROOT), asks the modem
// "AT+CGMI" the given number of times and exits with the number of answers
// that failed or were not "PEM Mobile". A program of its own, so the test can
// run a second process on the modem beside its own, also under
// ThreadSanitizer, which cannot follow a forked child that starts threads.
#include <cstdlib>

#include "AtExchange.h"
#include "TransportTestTiming.h"
#include "at/transport/AtTransport.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 100;
    const int rounds = std::atoi(argv[2]);
    pemtest::at::useTestTransportTiming();
    if (OpenAtService(argv[1]) != 0)
        return rounds;
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        pemtest::at::Exchange cgmi(16, AT_FORM_EXEC); // +CGMI
        failures += SendCmdToBack(&cgmi.command, cgmi.response.get(), 250) != 0 || cgmi.text() != "PEM Mobile";
    }
    CloseAtService();
    return failures;
}
