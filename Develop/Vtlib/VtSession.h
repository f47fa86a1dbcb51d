#pragma once
// One video-call session on the modem port: opens the port, reads its lines on a
// thread of its own, hands the call-control commands to the host's writer and the
// resulting messages to the handler. Every entry point is safe to call from any
// thread.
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

    void setHost(VtMessageHandler handler, VtPortWriter writer, void *context);
    bool listen(const std::string &port);
    bool makeCall(const std::string &number, const std::string &port);
    bool answer(const std::string &port);
    void hangUp();
    // Closes the port and stops the reader.
    void close();
    // A command the host dropped unwritten (any thread, no lock of the layer held).
    void dropped(const VtPortWrite &write);

private:
    bool openPort(const std::string &port);  // under m_Lock
    // Under m_Lock: hands the command to the host's writer; false when it cannot go
    // out (no port, no writer, refused). `unsent` is the message that tells the
    // command's end when the host drops it later unwritten (0: none); a setup
    // command's answer is then no longer awaited.
    bool write(const std::string &command, unsigned long unsent, bool setup = false);
    void readLoop(int fd, int stopFd);
    void takeLine(const std::string &line);
    void post(unsigned long message, const std::string &line = std::string());

    std::mutex m_Lock;
    VtMessageHandler m_Handler = nullptr;
    VtPortWriter m_Writer = nullptr;
    void *m_Context = nullptr;
    int m_Fd = -1;
    unsigned long m_Opening = 0;  // counts the port's openings: a late drop of an earlier one is ignored
    int m_StopPipe[2] = {-1, -1};
    std::string m_Port;
    std::string m_Number;  // the number of the call being placed
    VtPhase m_Phase = VtPhase::Idle;
    int m_SetupAnswers = 0;  // final results still owed to the port's setup commands
    std::thread m_Reader;
};

} // namespace vtlib
