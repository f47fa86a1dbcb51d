#pragma once
// The modem simulator: pseudo-terminal pairs whose slave ends appear as
// "<sysroot>/dev/<role>ttyUSB<n>", a line engine per AT port that answers like
// a modem, faults on demand and a transcript of all traffic.
//
//   modemsim::Simulator sim(root.path());      // standard profile
//   sim.start();                                // <root>/dev/atttyUSB0 ...
//   ... open sim.linkPath(modemsim::Role::At) and talk to it ...
//   ASSERT_TRUE(sim.waitForCommands(2));
//   EXPECT_EQ(sim.commands()[1], "AT+CGMI");
#include "modemsim/Handler.h"
#include "modemsim/Profile.h"
#include "modemsim/State.h"
#include "modemsim/Types.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

class Simulator {
public:
    // sysroot: the folder whose "dev" subfolder receives the port links
    // (created when missing). The profile chooses ports, family and values.
    explicit Simulator(std::string sysroot, Profile profile = Profile());
    ~Simulator(); // stops
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens the pseudo-terminals, makes the links and starts the port threads.
    // Throws std::system_error when a pty or link cannot be made.
    void start();
    // Stops the threads, closes the ptys and removes the links. Idempotent.
    void stop();
    bool running() const;

    // Ports --------------------------------------------------------------
    std::vector<PortId> ports() const;
    // "<sysroot>/dev/<role>ttyUSB<n>".
    std::string linkPath(Role role, int number) const;
    std::string linkPath(PortId port) const;
    // The link of the role's first port in the profile (empty when none).
    std::string linkPath(Role role) const;
    // The first at port (or else the first AT-speaking port).
    PortId primaryPort() const;

    // Unplug: closes every pty and removes the links, as when the modem is
    // pulled. Replug: new ptys, links again, fresh line engines (echo on).
    void unplug();
    void replug();
    bool plugged() const;
    // The line breaks while the names stay (a modem that drops off the bus
    // with its ports held open): every pty's master end closes, so the SDK
    // side reads end of file, its writes fail with EIO and poll reports
    // POLLHUP; the terminal's node goes with its master, the links stay and
    // point nowhere. replug() brings new ptys behind the same names.
    void hangUpPorts();

    // Output ------------------------------------------------------------
    // Sends bytes as they are.
    void injectRaw(PortId port, std::string_view bytes);
    // Sends "\r\n<line>\r\n". On the primary port when none is given. Sent at
    // once, so it lands between answers or between chunks of a split answer.
    void injectUnsolicited(std::string_view line);
    void injectUnsolicited(PortId port, std::string_view line);
    // The next answer to `command` carries "\r\n<line>\r\n" right after its
    // first information line (before the final result when it has none).
    void injectMidAnswer(const std::string& command, std::string line);

    // Video calls on the modem port: an incoming one rings ("+CRING: SYNC" and
    // "+CLIP:" with the number) until ATA; the far end hangs up ("NO CARRIER").
    // False when the profile has no modem port.
    bool offerVideoCall(const std::string& number);
    bool hangUpVideoCallFromFarEnd();

    // Faults --------------------------------------------------------------
    // `command` names a command as typed after "AT" ("+CGMI", "AT+CGMI",
    // "E"; "AT" alone is the bare AT), optionally with a form suffix
    // ("+CPIN?", "+CMGS=") to restrict the fault to that form.

    // Every later output write is cut into pieces of n bytes (0: whole).
    void setChunkSize(std::size_t n);
    // Lines of more than one command ("AT+CSQ;+CREG?") are refused with ERROR,
    // as by a modem that takes one command per line.
    void setOneCommandPerLine(bool on = true);
    // Waits this long before answering the command (0: no delay).
    void setDelay(const std::string& command, std::chrono::milliseconds delay);
    // The command is recorded and echoed but never answered.
    void setNoAnswer(const std::string& command, bool on = true);
    // The next `times` lines with the command are refused with `final` ("ERROR",
    // "+CME ERROR: <text>") and change nothing.
    void failNext(const std::string& command, int times, std::string final = "ERROR");
    // The modem stops answering: every line is taken and recorded, nothing is
    // sent back (no echo, no answer), until switched off or cleared. A replug
    // keeps it: the firmware hangs on.
    void setSilent(bool on = true);
    // Garbage bytes sent in front of the next answer.
    void injectGarbage(std::string bytes);
    void clearFaults();

    // Commands and state -------------------------------------------------
    // Replaces or adds a handler (for tests that need a special answer).
    void setHandler(const std::string& name, Form form, Handler handler);
    // Runs f on the shared state under the state lock.
    void withState(const std::function<void(ModemState&)>& f);
    const Profile& profile() const;

    // Transcript -----------------------------------------------------------
    // All bytes received from / sent to the SDK side of a port (echo included).
    std::string received(PortId port) const;
    std::string sent(PortId port) const;
    // Command lines received on all AT ports, in arrival order, without CR
    // ("AT+CGMI"). A prompt body is not a command line.
    std::vector<std::string> commands() const;
    std::vector<std::string> commands(PortId port) const;
    // Bodies received after a "> " prompt (without the 0x1A or ESC).
    std::vector<std::string> bodies() const;
    // Blocks until at least n command lines arrived in total; false on timeout.
    bool waitForCommands(std::size_t n,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // Blocks until the sent bytes of the port contain `text`; false on timeout.
    bool waitForSent(PortId port, std::string_view text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // Blocks until the received bytes of the port contain `text`; false on timeout.
    bool waitForReceived(PortId port, std::string_view text,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    void clearTranscript();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace modemsim
