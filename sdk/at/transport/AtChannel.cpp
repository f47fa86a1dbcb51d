#include "at/transport/AtChannel.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "Public/KivSemaphore.h"
#include "at/AtTable.h"
#include "at/transport/AtPromptBody.h"
#include "at/transport/RetryWatch.h"
#include "pem/PemErrors.h"
#include "ports/CommWorker.h"

namespace pem::at {
namespace {

constexpr char kEscape = 0x1B;

s32 onPortData(const char* bytes, s32 length) { return AtChannel::instance().receive(bytes, length); }
void onPortGone() { AtChannel::instance().portGone(); }

// The response as the waiting caller receives it: head and text (with its
// terminator) copied, then trimmed.
void deliverInto(AT_RES_T& caller, const AT_RES_T& result, const AT_CMD_T& command)
{
    const std::size_t textLength = std::min<std::size_t>(result.length, AT_RES_TEXT_SIZE - 1);
    std::memcpy(&caller, &result, offsetof(AT_RES_T, text));
    std::memcpy(caller.text, result.text, textLength);
    caller.text[textLength] = 0;
    caller.length = static_cast<u32>(textLength);
    caller.semaphore = command.semaphore;
    caller.response = command.response;
    // A line of several commands keeps its answers as sent, for its own reader.
    // A text without a CR (most answers) is left as it is by the trim.
    if (command.form != AT_FORM_LINE && std::memchr(caller.text, '\r', textLength) != nullptr) trimFinalText(caller);
}

// What answers a prompt: the body of a prompted command. Anything else cannot
// fill a prompt, so the prompt is left with ESC rather than by re-sending the
// command line as a message body.
std::string promptAnswer(const AT_CMD_T& command)
{
    return carriesPromptBlock(command) ? promptBody(command) : std::string(1, kEscape);
}

} // namespace

// Gives what is cut while a command is in flight to that command: its final
// result into its response record, its prompt answered through `write`;
// notices go to the queue. With no command in flight finals are dropped.
class AtChannel::FlightSink final : public AtResultSink {
public:
    // A prompt is answered through the lease when there is one, else by the
    // channel on its device (the reader's case).
    FlightSink(UrcQueue& urcs, const AT_CMD_T* command, AT_RES_T* response, pem::ports::CommWorker::Lease* lease,
               AtChannel* channel)
        : urcs_(urcs), command_(command), response_(response), lease_(lease), channel_(channel)
    {
    }

    void onFinal(const AT_RES_T& result) override
    {
        if (command_ == nullptr || answered) return; // a second final in the chunk is no one's
        if (response_ != nullptr) deliverInto(*response_, result, *command_);
        answered = true;
    }
    void onPrompt(const AT_RES_T&) override
    {
        if (command_ == nullptr || answered) return;
        const std::string body = promptAnswer(*command_);
        if (lease_ != nullptr) {
            lease_->write(body.data(), body.size());
        } else {
            channel_->writeToDevice(body);
        }
    }
    void onUnsolicited(const AT_RES_T& result, const AT_END_FLAG_ITEM_T&) override { urcs_.push(result); }

    bool answered = false;

private:
    UrcQueue& urcs_;
    const AT_CMD_T* command_;
    AT_RES_T* response_;
    pem::ports::CommWorker::Lease* lease_;
    AtChannel* channel_;
};

AtChannel::AtChannel() = default;

int AtChannel::open(const std::string& portName)
{
    std::unique_lock lock(mutex_);
    if (open_) return PEM_ERROR_SUCCESS;
    lock.unlock();

    const AtTables tables = engineTables();
    auto cutter = std::make_shared<AtResponseCutter>(tables);
    DeviceManagerObj* device = newDeviceManagerObj();
    if (device == nullptr) {
        freeDeviceManagerObj(device);
        return PEM_ERROR_FALSE;
    }
    device->RegisterDataProcessor(device, onPortData);
    device->RegisterPortGoneHandler(device, onPortGone);

    lock.lock();
    portName_ = portName;
    std::vector<Retired> released = retireLocked({nullptr, std::exchange(cutter_, std::move(cutter))});
    clearDetachedLocked();
    open_ = true; // before the port delivers its first chunk
    portLost_ = false;
    ++openings_;
    device_ = device;
    lock.unlock();
    released.clear();

    if (device->Open(device, portName.c_str()) == 0) {
        lock.lock();
        open_ = false;
        device_ = nullptr;
        portName_.clear();
        lock.unlock();
        freeDeviceManagerObj(device);
        return PEM_ERROR_FALSE;
    }
    // Only this channel opens or closes its device, so its port stays the
    // same until close: exchanges take it from here.
    std::shared_ptr<pem::ports::CommWorker> worker = pem::ports::portOf(device);
    lock.lock();
    if (device_ == device) worker_ = std::move(worker);
    lock.unlock();
    // The transport counts as open even when its notice thread fails to start.
    return urcs_.start(tables.flags, tables.flagCount) ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

int AtChannel::close()
{
    DeviceManagerObj* device = nullptr;
    std::shared_ptr<pem::ports::CommWorker> worker;
    std::vector<Retired> released;
    {
        std::lock_guard lock(mutex_);
        if (!open_) return PEM_ERROR_SUCCESS;
        open_ = false;
        ++openings_;
        clearDetachedLocked();
        device = std::exchange(device_, nullptr);
        worker = std::move(worker_);
        released = retireLocked({worker, nullptr});
        portName_.clear();
    }
    if (worker) worker->wakeLease(); // an exchange under way notices the close
    wakeRetryPauses();
    urcs_.stop();
    worker.reset();
    released.clear();
    if (device != nullptr) freeDeviceManagerObj(device); // closes; no chunk arrives after it
    return PEM_ERROR_SUCCESS;
}

std::vector<AtChannel::Retired> AtChannel::retireLocked(Retired replaced)
{
    if (replaced.worker || replaced.cutter) retired_.push_back(std::move(replaced));
    // An exchange that begins from now on finds only what is in use now.
    if (exchanges_.load(std::memory_order_acquire) != 0) return {};
    return std::exchange(retired_, {});
}

bool AtChannel::isOpen() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

std::string AtChannel::portName() const
{
    std::lock_guard lock(mutex_);
    return portName_;
}

std::uint64_t AtChannel::liveOpening() const
{
    std::lock_guard lock(mutex_);
    return open_ && !portLost_ ? openings_ : 0;
}

void AtChannel::wake()
{
    std::shared_ptr<pem::ports::CommWorker> worker;
    {
        std::lock_guard lock(mutex_);
        worker = worker_;
    }
    if (worker) worker->wakeLease();
}

std::optional<pem::ports::CommWorker::ReaderOff> AtChannel::readerOff()
{
    std::shared_ptr<pem::ports::CommWorker> worker;
    {
        std::lock_guard lock(mutex_);
        worker = worker_;
    }
    if (!worker) return std::nullopt;
    return worker->readerOff();
}

inline int AtChannel::buildLine(const AT_CMD_T& command, char (&line)[AT_CMD_LINE_SIZE])
{
    // Only a message's record has a block size.
    return command.size != 0 && carriesPromptBlock(command) ? buildPromptedLine(command, line)
                                                            : buildCmdLine(line, command);
}

int AtChannel::buildPromptedLine(const AT_CMD_T& command, char (&line)[AT_CMD_LINE_SIZE])
{
    AT_CMD_T lineCommand = command;
    const auto parameters = promptLineParameters(command);
    if (!parameters) return -1;
    std::memset(lineCommand.parameters, 0, sizeof(lineCommand.parameters));
    std::memcpy(lineCommand.parameters, parameters->data(),
                std::min(parameters->size(), sizeof(lineCommand.parameters) - 1));
    const int length = buildCmdLine(line, lineCommand);
    explicit_bzero(lineCommand.parameters, sizeof lineCommand.parameters);
    return length;
}

std::optional<std::string> AtChannel::lineOf(const AT_CMD_T& command)
{
    char line[AT_CMD_LINE_SIZE];
    const int length = buildLine(command, line);
    if (length < 0) return std::nullopt;
    std::string text(line, static_cast<std::size_t>(length));
    explicit_bzero(line, static_cast<std::size_t>(length));
    return text;
}

void AtChannel::writeToDevice(const std::string& bytes)
{
    std::lock_guard lock(mutex_);
    if (device_ != nullptr) device_->Write(device_, bytes.data(), static_cast<s32>(bytes.size()));
}

void AtChannel::detachLocked(const AT_CMD_T& command, Clock::time_point until, bool awaited)
{
    detached_.active = true;
    detached_.awaited = awaited;
    detached_.command = command;
    detached_.until = until;
    if (!awaited) {
        // Its caller gave up: the answer fills no record.
        detached_.command.semaphore = nullptr;
        detached_.command.response = nullptr;
    }
}

bool AtChannel::leaveInFlight(const AT_CMD_T& command, std::uint64_t opening, Clock::time_point until, bool awaited)
{
    std::lock_guard lock(mutex_);
    if (!open_ || openings_ != opening) return false;
    detachLocked(command, until, awaited);
    return true;
}

void AtChannel::clearDetachedLocked()
{
    detached_.active = false;
    // Its parameters (possibly a PIN) are not kept around.
    explicit_bzero(&detached_.command, sizeof detached_.command);
}

// What ends a wait on the leased port other than data and its deadline: the
// channel closed meanwhile, a cancel, or the port broken. nullopt: go on.
std::optional<AtChannel::End> AtChannel::interruption(pem::ports::CommWorker::Lease& lease, Wait wait,
                                                      std::uint64_t opening, const Cancelled& cancelled)
{
    if (wait != Wait::Woken && wait != Wait::Broken) return std::nullopt;
    if (wait == Wait::Woken) lease.drainWake();
    {
        std::lock_guard lock(mutex_);
        if (!open_ || openings_ != opening) return End::Closed;
    }
    if (wait == Wait::Broken) return End::Broken;
    if (cancelled && cancelled()) return End::Cancelled;
    return std::nullopt; // a wake meant for someone else
}

std::optional<AtChannel::End> AtChannel::drainInFlight(Exchange& x)
{
    Detached before;
    {
        std::lock_guard lock(mutex_);
        if (!open_ || openings_ != x.opening) return End::Closed;
        if (!detached_.active) return std::nullopt; // answered meanwhile
        before = detached_;
    }
    // Its parameters (possibly a PIN) do not stay on the stack.
    struct Wipe {
        AT_CMD_T& command;
        ~Wipe() { explicit_bzero(&command, sizeof command); }
    } wipe{before.command};
    // A detached command owns the port until its answer or its own deadline;
    // of one whose caller gave up, what has arrived already is taken.
    const Clock::time_point until = before.awaited ? std::min(before.until, x.deadline) : Clock::now();
    while (before.active) {
        AT_CMD_T waiting = before.command;
        FlightSink sink(urcs_, &before.command, before.command.response, &x.lease, this);
        std::string_view chunk;
        const Wait wait = x.lease.read(until, chunk);
        if (wait == Wait::Data) {
            x.cutter.feed(chunk.data(), chunk.size(), waiting, sink);
            if (!sink.answered) continue;
            if (before.command.semaphore != nullptr) kiv_sem_post(before.command.semaphore);
            break;
        }
        if (const auto end = interruption(x.lease, wait, x.opening, x.cancelled)) return end;
        if (wait == Wait::TimedOut && before.awaited && until == x.deadline) return End::TimedOut;
        if (wait == Wait::TimedOut) break; // its time is up, or nothing more of it is there
    }
    std::lock_guard lock(mutex_);
    if (!open_ || openings_ != x.opening) return End::Closed;
    clearDetachedLocked();
    return std::nullopt;
}

std::optional<AtChannel::End> AtChannel::waitEnded(Exchange& x, Wait wait)
{
    if (const auto stop = interruption(x.lease, wait, x.opening, x.cancelled)) return stop;
    if (wait == Wait::TimedOut) return End::TimedOut;
    return std::nullopt;
}

AtChannel::End AtChannel::exchange(const AT_CMD_T& command, AT_RES_T* response, Clock::time_point deadline,
                                   const Cancelled& cancelled, bool detach, Clock::duration inFlightAfter)
{
    char line[AT_CMD_LINE_SIZE];
    const int lineLength = buildLine(command, line);
    if (lineLength < 0) [[unlikely]] return End::BadCommand;
    // A line with parameters may carry a code: it is wiped on every way out
    // (a bare command line holds nothing to hide).
    struct Wipe {
        char* bytes;
        std::size_t length;
        const AT_CMD_T& command;
        ~Wipe()
        {
            if (command.parameters[0] != 0 || command.size != 0) explicit_bzero(bytes, length);
        }
    } wipe{line, static_cast<std::size_t>(lineLength), command};
    std::uint64_t opening = 0;
    pem::ports::CommWorker* worker = nullptr;
    AtResponseCutter* cutter = nullptr; // this opening's: a reopening makes its own
    bool inFlight = false;
    {
        std::lock_guard lock(mutex_);
        if (!open_ || !cutter_ || !worker_) [[unlikely]] return End::Closed;
        opening = openings_;
        worker = worker_.get();
        cutter = cutter_.get();
        // Only an exchange puts a command in flight, and exchanges run one at
        // a time under the channel lock: none is put there from now on until
        // this one ends. One seen now may be answered (or the channel closed)
        // before the lease is ours; drainInFlight looks again.
        inFlight = detached_.active;
        exchanges_.fetch_add(1, std::memory_order_relaxed);
    }
    // The port and the cutter it found stay (retired, if need be) until it ends.
    const UnderWay underWay{exchanges_};
    std::optional<pem::ports::CommWorker::Lease> lease = worker->lease();
    if (!lease) [[unlikely]] return End::Broken;
    Exchange x{*lease, *cutter, opening, deadline, cancelled};

    if (inFlight) [[unlikely]] {
        if (const auto end = drainInFlight(x)) return *end;
    }

    cutter->dropUnclaimedLines(true);
    bool writeWaited = false;
    const int written = lease->write(line, static_cast<std::size_t>(lineLength), &writeWaited);
    if (written != PEM_ERROR_SUCCESS) [[unlikely]] return End::WriteFailed;
    if (detach) [[unlikely]] {
        return leaveInFlight(command, opening, Clock::now() + inFlightAfter, true) ? End::Written : End::Closed;
    }

    // What comes is cut until the command's final result. The cutter looks
    // at the waiting command's id and form only: its parameters (possibly a
    // PIN) are not copied. A line of several commands (queries, no codes)
    // shows it the commands whose answers look like notices.
    AT_CMD_T waiting;
    std::memcpy(&waiting, &command, offsetof(AT_CMD_T, parameters));
    waiting.parameters[0] = 0;
    if (command.form == AT_FORM_LINE) std::memcpy(waiting.parameters, command.parameters, sizeof waiting.parameters);
    FlightSink sink(urcs_, &command, response, &x.lease, this);
    for (;;) {
        std::string_view chunk;
        const Wait wait = x.lease.read(x.deadline, chunk);
        if (wait != Wait::Data) [[unlikely]] {
            const std::optional<End> end = waitEnded(x, wait);
            if (!end) continue;
            if (*end != End::TimedOut && *end != End::Cancelled) return *end;
            // Given up: the command stays in flight a little longer, without
            // records, so its late answer is consumed instead of reaching the
            // next command.
            leaveInFlight(command, opening, Clock::now() + inFlightAfter, false);
            return *end;
        }
        waiting.id = command.id; // a prompt clears it; the final result still belongs to this command
        x.cutter.feed(chunk.data(), chunk.size(), waiting, sink);
        if (sink.answered) return End::Answered;
    }
}

s32 AtChannel::receive(const char* bytes, s32 length)
{
    if (bytes == nullptr || length <= 0) return 1;
    Detached flight;
    std::shared_ptr<AtResponseCutter> cutter;
    {
        std::lock_guard lock(mutex_);
        if (!open_ || !cutter_) return 1;
        if (detached_.active && Clock::now() >= detached_.until) clearDetachedLocked();
        flight = detached_;
        cutter = cutter_;
    }
    AT_CMD_T waiting = flight.active ? flight.command : AT_CMD_T{};
    FlightSink sink(urcs_, flight.active ? &flight.command : nullptr, flight.command.response, nullptr, this);
    const bool fed = cutter->feed(bytes, static_cast<std::size_t>(length), waiting, sink);
    if (sink.answered) {
        if (flight.command.semaphore != nullptr) kiv_sem_post(flight.command.semaphore);
        // Only an exchange replaces the command in flight, and it waits for
        // the reader to finish this chunk first.
        std::lock_guard lock(mutex_);
        clearDetachedLocked();
    }
    explicit_bzero(&flight.command, sizeof flight.command);
    explicit_bzero(waiting.parameters, sizeof waiting.parameters);
    return fed ? 0 : 1;
}

void AtChannel::portGone()
{
    {
        std::lock_guard lock(mutex_);
        clearDetachedLocked();
        portLost_ = true;
    }
    wake();
    wakeRetryPauses();
}

} // namespace pem::at
