// pem-mcserver: runs the multi-client server of PemVousb.so so that client
// programs can share the modem through the KVM_ functions.
//
//   pem-mcserver [--library <path to PemVousb.so>]
//
// Loads the library (default: $PEMDASH_SDK_DIR/PemVousb.so, else
// /usr/lib/PemVousb.so), calls SerTask_Inital and prints "ready" (or
// "failed" and ends with 1). It stops on end of input, "quit", SIGINT or
// SIGTERM, calling SerTask_Close first. The port is 7001 unless
// PEM_MULTICLIENT_PORT says otherwise.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

std::string defaultLibrary()
{
    const char* dir = std::getenv("PEMDASH_SDK_DIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/usr/lib") + "/PemVousb.so";
}

// Waits for end of input, "quit" or a signal.
void waitForStop()
{
    std::string line;
    char buffer[256];
    while (g_stop == 0) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) return;
        line.append(buffer, static_cast<std::size_t>(n));
        if (line.find("quit") != std::string::npos) return;
        if (line.size() > 1024) line.erase(0, line.size() - 8);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string library = defaultLibrary();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--library") == 0 && i + 1 < argc) {
            library = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--library <PemVousb.so>]\n", argv[0]);
            return 2;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);

    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "pem-mcserver: %s\n", ::dlerror());
        return 1;
    }
    auto start = reinterpret_cast<int (*)()>(::dlsym(handle, "SerTask_Inital"));
    auto stop = reinterpret_cast<int (*)()>(::dlsym(handle, "SerTask_Close"));
    if (start == nullptr || stop == nullptr) {
        std::fprintf(stderr, "pem-mcserver: %s has no multi-client server\n", library.c_str());
        return 1;
    }
    if (start() != 1) {
        std::printf("failed\n");
        std::fflush(stdout);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    waitForStop();
    const int stopped = stop();
    std::printf("stopped %d\n", stopped);
    std::fflush(stdout);
    return stopped == 1 ? 0 : 1;
}
