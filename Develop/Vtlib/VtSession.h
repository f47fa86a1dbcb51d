#pragma once
// One video-call session on the modem port: opens the port, reads its lines on a
// thread of its own, writes the call-control commands and hands the resulting
// messages to the handler. Every entry point is safe to call from any thread.
#include "VtLineRules.h"
#include "vtlib/VtLib.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace vtlib {

class VtSession {
public:
    ~VtSession();

    void setHandler(VtMessageHandler handler, void *context);
    bool listen(const std::string &port);
    bool makeCall(const std::string &number, const std::string &port);
    bool answer(const std::string &port);
    void hangUp();
    // Closes the port and stops the reader.
    void close();

private:
    bool openPort(const std::string &port);  // under m_Lock
    void write(const std::string &command);  // under m_Lock
    void readLoop(int fd, int stopFd);
    void takeLine(const std::string &line);
    void post(unsigned long message, const std::string &line = std::string());

    std::mutex m_Lock;
    VtMessageHandler m_Handler = nullptr;
    void *m_Context = nullptr;
    int m_Fd = -1;
    int m_StopPipe[2] = {-1, -1};
    std::string m_Port;
    std::string m_Number;  // the number of the call being placed
    VtPhase m_Phase = VtPhase::Idle;
    std::thread m_Reader;
};

} // namespace vtlib
