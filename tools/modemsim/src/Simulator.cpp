/*
 * Ties the ports of one simulated modem to the transcript, faults and modem state they share. Impl
 * creates the ports once from the profile; start, stop, unplug, replug and hangUpPorts then only
 * open and close them under one lifecycle lock. Injected lines go straight to a port's output,
 * while fault, state and transcript calls are passed on to the object that holds them. start()
 * must come before unplug(), replug() or hangUpPorts() has an effect.
 */
#include "modemsim/Simulator.h"

#include "Faults.h"
#include "Framing.h"
#include "Modem.h"
#include "Port.h"
#include "Transcript.h"

#include <filesystem>
#include <mutex>

namespace modemsim {

namespace fs = std::filesystem;

// Lives behind a unique_ptr and must stay at one address, because the notify callback given to the
// ports captures this.
struct Simulator::Impl {
    Impl(std::string root, Profile p)
        : sysroot(std::move(root)), profile(std::move(p)), modem(profile)
    {
        // A line for a role without a port is dropped silently.
        auto notify = [this](Role role, std::string_view line) {
            if (Port* port = firstOf(role))
                port->output().write(frameLine(line));
        };
        for (PortId id : profile.ports())
            ports.push_back(std::make_unique<Port>(id, linkPath(id), transcript, faults, modem, notify));
    }

    std::string linkPath(PortId id) const
    {
        // For sysroot "/tmp/x" and AT port 0 this gives "/tmp/x/dev/atttyUSB0".
        return (fs::path(sysroot) / "dev" / deviceName(id)).string();
    }

    Port* find(PortId id)
    {
        for (auto& port : ports)
            if (port->id() == id)
                return port.get();
        return nullptr;
    }

    Port* firstOf(Role role)
    {
        for (auto& port : ports)
            if (port->id().role == role)
                return port.get();
        return nullptr;
    }

    void openAll()
    {
        // Outside the try block, since no port has been opened yet if this throws.
        fs::create_directories(fs::path(sysroot) / "dev");
        try {
            for (auto& port : ports)
                port->open();
        } catch (...) {
            // All or nothing: if one port fails, those already opened are closed before the error
            // goes on to the caller.
            closeAll();
            throw;
        }
    }

    void closeAll(bool keepLinks = false)
    {
        for (auto& port : ports)
            port->close(keepLinks);
    }

    const std::string sysroot;
    // Must stay declared before modem, which is constructed from it; members are initialised in
    // declaration order.
    const Profile profile;
    Transcript transcript;
    Faults faults;
    Modem modem;
    // Declared after the transcript, faults and modem handed to the ports, so that the ports are
    // destroyed first. The list does not change after construction, which is why lookups in it
    // take no lock.
    std::vector<std::unique_ptr<Port>> ports;

    std::mutex lifecycle; // start, stop, unplug, replug
    // True from a successful start() until stop(), also while unplugged.
    bool running = false;
    // True while the ports are open; it is never true when running is false.
    bool plugged = false;
};

Simulator::Simulator(std::string sysroot, Profile profile)
    : impl_(std::make_unique<Impl>(std::move(sysroot), std::move(profile)))
{
}

Simulator::~Simulator()
{
    stop();
}

void Simulator::start()
{
    std::lock_guard lock(impl_->lifecycle);
    if (impl_->running)
        return;
    // The flags are set only after this succeeds, so a failed start can be tried again. Unlike
    // replug(), start() does not reset the modem state.
    impl_->openAll();
    impl_->running = true;
    impl_->plugged = true;
}

void Simulator::stop()
{
    std::lock_guard lock(impl_->lifecycle);
    // Runs whether or not the simulator was started, so the destructor can call stop() after an
    // explicit stop.
    impl_->closeAll();
    impl_->running = false;
    impl_->plugged = false;
}

bool Simulator::running() const
{
    std::lock_guard lock(impl_->lifecycle);
    return impl_->running;
}

std::vector<PortId> Simulator::ports() const
{
    std::vector<PortId> ids;
    // Lists the profile's ports, open or not.
    for (const auto& port : impl_->ports)
        ids.push_back(port->id());
    return ids;
}

std::string Simulator::linkPath(Role role, int number) const
{
    // Builds the path without checking that the profile has such a port; the overload taking only
    // a role looks up a real one and returns an empty string if there is none.
    return impl_->linkPath({role, number});
}

std::string Simulator::linkPath(PortId port) const
{
    return impl_->linkPath(port);
}

std::string Simulator::linkPath(Role role) const
{
    const Port* port = impl_->firstOf(role);
    return port ? port->linkPath() : std::string();
}

bool Simulator::offerVideoCall(const std::string& number)
{
    const Port* modem = impl_->firstOf(Role::Modem);
    if (!modem) return false;
    // The offer is recorded before the ring goes out, so a client that answers at once with ATA
    // finds it.
    withState([&](ModemState& state) {
        state.dialup.videoOffered = true;
        state.dialup.videoNumber = number;
    });
    injectUnsolicited(modem->id(), "+CRING: SYNC");
    // A number with a leading '+' is international, type 145; others get 129. The rfind call with
    // position 0 tests only the start of the string.
    injectUnsolicited(modem->id(), "+CLIP: \"" + number + "\"," + (number.rfind('+', 0) == 0 ? "145" : "129"));
    return true;
}

bool Simulator::hangUpVideoCallFromFarEnd()
{
    const Port* modem = impl_->firstOf(Role::Modem);
    if (!modem) return false;
    // Clears an offer as well as a running call. NO CARRIER is sent even if there was neither.
    withState([](ModemState& state) {
        state.dialup.videoOffered = false;
        state.dialup.videoOnline = false;
    });
    injectUnsolicited(modem->id(), "NO CARRIER");
    return true;
}

PortId Simulator::primaryPort() const
{
    // Prefers a port with the plain AT role, then the first port that speaks AT, and falls back to
    // a default PortId.
    for (const auto& port : impl_->ports)
        if (port->id().role == Role::At)
            return port->id();
    for (const auto& port : impl_->ports)
        if (speaksAt(port->id().role))
            return port->id();
    return {};
}

void Simulator::unplug()
{
    std::lock_guard lock(impl_->lifecycle);
    if (!impl_->running || !impl_->plugged)
        return;
    impl_->closeAll();
    // running stays true, so replug() can reopen the ports, while start() would return without
    // doing anything.
    impl_->plugged = false;
}

void Simulator::replug()
{
    std::lock_guard lock(impl_->lifecycle);
    if (!impl_->running || impl_->plugged)
        return;
    // Reset before the ports open, so the first command after replugging meets the fresh state. If
    // opening fails, plugged stays false and replug() can be called again.
    impl_->modem.reset();
    impl_->openAll();
    impl_->plugged = true;
}

void Simulator::hangUpPorts()
{
    std::lock_guard lock(impl_->lifecycle);
    if (!impl_->running || !impl_->plugged)
        return;
    // Differs from unplug() in passing keepLinks as true. The simulator counts as unplugged
    // afterwards, and replug() brings the ports back.
    impl_->closeAll(true);
    impl_->plugged = false;
}

bool Simulator::plugged() const
{
    std::lock_guard lock(impl_->lifecycle);
    return impl_->plugged;
}

void Simulator::injectRaw(PortId port, std::string_view bytes)
{
    // An unknown port is ignored without an error. The bytes are passed as they are;
    // injectUnsolicited() adds the line framing.
    if (Port* p = impl_->find(port))
        p->output().write(bytes);
}

void Simulator::injectUnsolicited(std::string_view line)
{
    injectUnsolicited(primaryPort(), line);
}

void Simulator::injectUnsolicited(PortId port, std::string_view line)
{
    injectRaw(port, frameLine(line));
}

void Simulator::injectMidAnswer(const std::string& command, std::string line)
{
    impl_->faults.addMidAnswer(command, std::move(line));
}

void Simulator::setChunkSize(std::size_t n)
{
    impl_->faults.setChunkSize(n);
}

void Simulator::setDelay(const std::string& command, std::chrono::milliseconds delay)
{
    impl_->faults.setDelay(command, delay);
}

void Simulator::setOneCommandPerLine(bool on)
{
    impl_->faults.setOneCommandPerLine(on);
}

void Simulator::setSilent(bool on)
{
    impl_->faults.setSilent(on);
}

void Simulator::setNoAnswer(const std::string& command, bool on)
{
    impl_->faults.setNoAnswer(command, on);
}

void Simulator::failNext(const std::string& command, int times, std::string final)
{
    impl_->faults.failNext(command, times, std::move(final));
}

void Simulator::injectGarbage(std::string bytes)
{
    impl_->faults.addGarbage(std::move(bytes));
}

void Simulator::clearFaults()
{
    impl_->faults.clear();
}

void Simulator::setHandler(const std::string& name, Form form, Handler handler)
{
    impl_->modem.setHandler(name, form, std::move(handler));
}

void Simulator::withState(const std::function<void(ModemState&)>& f)
{
    impl_->modem.withState(f);
}

const Profile& Simulator::profile() const
{
    return impl_->profile;
}

std::string Simulator::received(PortId port) const
{
    return impl_->transcript.received(port);
}

std::string Simulator::sent(PortId port) const
{
    return impl_->transcript.sent(port);
}

std::vector<std::string> Simulator::commands() const
{
    return impl_->transcript.commands();
}

std::vector<std::string> Simulator::commands(PortId port) const
{
    return impl_->transcript.commands(port);
}

std::vector<std::string> Simulator::bodies() const
{
    return impl_->transcript.bodies();
}

bool Simulator::waitForCommands(std::size_t n, std::chrono::milliseconds timeout) const
{
    return impl_->transcript.waitForCommands(n, timeout);
}

bool Simulator::waitForSent(PortId port, std::string_view text, std::chrono::milliseconds timeout) const
{
    return impl_->transcript.waitForSent(port, text, timeout);
}

bool Simulator::waitForReceived(PortId port, std::string_view text, std::chrono::milliseconds timeout) const
{
    return impl_->transcript.waitForReceived(port, text, timeout);
}

void Simulator::clearTranscript()
{
    impl_->transcript.clear();
}

} // namespace modemsim
