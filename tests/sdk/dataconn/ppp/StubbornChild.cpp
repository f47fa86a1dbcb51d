// A stand-in pppd for the stop escalation tests: ignores the signals listed
// in $STUBBORN_IGNORE ("INT", "INT,TERM"), then writes "ready" in the working
// directory and waits to be ended.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

int main()
{
    const char* ignore = std::getenv("STUBBORN_IGNORE");
    const std::string list = ignore ? ignore : "";
    if (list.find("INT") != std::string::npos)
        std::signal(SIGINT, SIG_IGN);
    if (list.find("TERM") != std::string::npos)
        std::signal(SIGTERM, SIG_IGN);
    std::ofstream("ready." + std::to_string(getpid())) << "ready\n";
    for (;;)
        pause();
}
