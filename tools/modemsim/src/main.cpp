// pem-modemsim: the modem simulator as a program, for the demo and manual use.
//
//   pem-modemsim [--root <folder>] [--profile <file>]
//
// The ports appear under <folder>/dev (default: $PEM_SYSROOT, else "/").
// Control commands are read from standard input (see Control.h); each is
// acknowledged with "ok" or "error: <why>" on standard output. End of input,
// "quit", SIGINT and SIGTERM stop the simulator and remove the ports.
#include "Control.h"
#include "modemsim/CallState.h"
#include "modemsim/NetworkEvents.h"
#include "modemsim/Simulator.h"
#include "modemsim/SmsState.h"
#include "modemsim/State.h"

#include <map>
#include <vector>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

struct Options {
    std::string root;
    std::string profile;
};

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    const char* env = std::getenv("PEM_SYSROOT");
    options.root = env && *env ? env : "/";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--root" || arg == "--profile") && i + 1 < argc)
            (arg == "--root" ? options.root : options.profile) = argv[++i];
        else
            return std::nullopt;
    }
    return options;
}

// Reads whole lines from a descriptor without blocking the signal watch.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // false at end of input.
    bool fill()
    {
        char buf[1024];
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0)
            return false;
        pending_.append(buf, static_cast<size_t>(n));
        return true;
    }
    std::optional<std::string> next()
    {
        auto nl = pending_.find('\n');
        if (nl == std::string::npos)
            return std::nullopt;
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return line;
    }

private:
    int fd_;
    std::string pending_;
};

// Sends the notice lines of an arriving message as one unsolicited result; false when
// the modem announced nothing (a full store loses the message).
bool announce(modemsim::Simulator& sim, modemsim::PortId port, const std::vector<std::string>& notice)
{
    if (notice.empty())
        return false;
    std::string lines;
    for (const auto& line : notice)
        lines += (lines.empty() ? "" : "\r\n") + line;
    sim.injectUnsolicited(port, lines);
    return true;
}

// Runs one control command; false when the program should end. `error` is set when
// the command was understood but could not be carried out.
bool run(modemsim::Simulator& sim, const modemsim::ControlCommand& cmd, std::string& error)
{
    using Verb = modemsim::ControlCommand::Verb;
    const modemsim::PortId port = cmd.port.value_or(sim.primaryPort());
    switch (cmd.verb) {
    case Verb::Urc: sim.injectUnsolicited(port, cmd.text); break;
    case Verb::Raw: sim.injectRaw(port, cmd.text); break;
    case Verb::Unplug: sim.unplug(); break;
    case Verb::Replug: sim.replug(); break;
    case Verb::Break: sim.hangUpPorts(); break;
    case Verb::Quit: return false;
    case Verb::Chunk: sim.setChunkSize(static_cast<size_t>(cmd.number)); break;
    case Verb::Delay: sim.setDelay(cmd.text, std::chrono::milliseconds(cmd.number)); break;
    case Verb::NoAnswer: sim.setNoAnswer(cmd.text); break;
    case Verb::Fail: sim.failNext(cmd.text, 1); break;
    case Verb::Garbage: sim.injectGarbage(cmd.text); break;
    case Verb::Silent: sim.setSilent(true); break;
    case Verb::Speak: sim.setSilent(false); break;
    case Verb::Clear: sim.clearFaults(); break;
    case Verb::Register:
        // The vendor display's roaming flag follows the registration, as on a real modem.
        modemsim::changeRegistration(sim, {static_cast<int>(cmd.number), {}, {}});
        sim.withState([&](modemsim::ModemState& state) { state.vendor.network.roaming = cmd.number == 5; });
        break;
    case Verb::Signal:
        sim.withState([&](modemsim::ModemState& state) {
            state.network.rssi = static_cast<int>(cmd.number);
            if (!state.vendor.network.rssi.empty())
                state.vendor.network.rssi[0] = -113 + 2 * static_cast<int>(cmd.number);
        });
        break;
    case Verb::Operator:
        // The serving network takes the name (in the list and in the vendor display).
        sim.withState([&](modemsim::ModemState& state) {
            for (auto& op : state.network.operators)
                if (op.numeric == state.network.current)
                    op.longName = cmd.text;
            if (!state.vendor.network.serving.mcc.empty())
                state.vendor.network.serving.name = cmd.text;
        });
        break;
    case Verb::Commands:
        for (const auto& line : sim.commands())
            std::cout << "command " << line << '\n';
        break;
    case Verb::Sms:
    case Verb::Cbm: {
        std::vector<std::string> notice;
        sim.withState([&](modemsim::ModemState& state) {
            notice = cmd.verb == Verb::Sms ? state.sms.receive(cmd.text) : state.sms.broadcast(cmd.text);
        });
        if (!announce(sim, port, notice))
            error = cmd.verb == Verb::Sms ? "not announced (store full or PDU unreadable)"
                                          : "not announced (+CNMI does not pass broadcasts)";
        break;
    }
    case Verb::Sent: {
        std::vector<std::string> sent;
        sim.withState([&](modemsim::ModemState& state) { sent = state.sms.sent; });
        for (const auto& pdu : sent)
            std::cout << "sent " << pdu << '\n';
        break;
    }
    case Verb::VideoCall:
        if (!sim.offerVideoCall(cmd.text)) error = "the profile has no modem port";
        break;
    case Verb::VideoHangUp:
        if (!sim.hangUpVideoCallFromFarEnd()) error = "the profile has no modem port";
        break;
    case Verb::Store: {
        std::map<int, modemsim::SmsMessage> messages;
        sim.withState([&](modemsim::ModemState& state) {
            if (const modemsim::SmsStore* store = state.sms.store(cmd.text))
                messages = store->messages;
        });
        for (const auto& [index, message] : messages)
            std::cout << "stored " << index << ' ' << message.stat << ' ' << message.pdu << '\n';
        break;
    }
    case Verb::Ring: modemsim::calls::incoming(sim, cmd.text); break;
    case Verb::Answer: modemsim::calls::answered(sim); break;
    case Verb::Hangup: modemsim::calls::hungUp(sim); break;
    case Verb::Voice: {
        std::size_t in = 0, out = 0;
        bool found = false;
        for (auto voice : sim.ports())
            if (voice.role == modemsim::Role::Voice) {
                in += sim.received(voice).size();
                out += sim.sent(voice).size();
                found = true;
            }
        if (!found)
            error = "no voice port";
        else
            std::cout << "voice " << in << ' ' << out << '\n';
        break;
    }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    auto options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: pem-modemsim [--root <folder>] [--profile <file>]\n";
        return 2;
    }

    // Signals are taken through a descriptor, so stopping is an ordinary event.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    int sigfd = ::signalfd(-1, &signals, SFD_CLOEXEC);

    try {
        modemsim::Profile profile =
            options->profile.empty() ? modemsim::Profile() : modemsim::Profile::load(options->profile);
        modemsim::Simulator sim(options->root, profile);
        sim.start();
        for (auto port : sim.ports())
            std::cout << "port " << sim.linkPath(port) << '\n';
        std::cout << "ready" << std::endl;

        LineReader input(STDIN_FILENO);
        bool running = true;
        while (running) {
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {sigfd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                continue;
            if (fds[1].revents & POLLIN)
                break;
            if (!input.fill())
                break;
            while (running) {
                auto line = input.next();
                if (!line)
                    break;
                if (line->empty())
                    continue;
                std::string error;
                auto cmd = modemsim::parseControl(*line, error);
                if (!cmd) {
                    std::cout << "error: " << error << std::endl;
                    continue;
                }
                running = run(sim, *cmd, error);
                if (error.empty())
                    std::cout << "ok" << std::endl;
                else
                    std::cout << "error: " << error << std::endl;
            }
        }
        sim.stop();
    } catch (const std::exception& e) {
        std::cerr << "pem-modemsim: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
