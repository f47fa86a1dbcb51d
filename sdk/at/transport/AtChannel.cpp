#include "at/transport/AtChannel.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "Public/KivSemaphore.h"
#include "at/AtTable.h"
#include "at/transport/AtPromptBody.h"
#include "pem/PemErrors.h"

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
    trimFinalText(caller);
}

} // namespace

AtChannel& AtChannel::instance()
{
    // Never destroyed: the port's reader may still deliver while the process ends.
    static AtChannel* const channel = new AtChannel();
    return *channel;
}

AtChannel::AtChannel() = default;

int AtChannel::open(const std::string& portName)
{
    std::unique_lock lock(mutex_);
    if (open_) return PEM_ERROR_SUCCESS;
    lock.unlock();

    const AtTables tables = engineTables();
    cutter_ = std::make_unique<AtResponseCutter>(tables);
    DeviceManagerObj* device = newDeviceManagerObj();
    if (device == nullptr) return PEM_ERROR_FALSE;
    device->RegisterDataProcessor(device, onPortData);
    device->RegisterPortGoneHandler(device, onPortGone);

    lock.lock();
    portName_ = portName;
    state_ = EngineState::Idle;
    broken_ = false;
    snapshotWaiting_ = false;
    open_ = true; // before the port delivers its first chunk
    device_ = device;
    lock.unlock();

    if (device->Open(device, portName.c_str()) == 0) {
        lock.lock();
        open_ = false;
        device_ = nullptr;
        portName_.clear();
        lock.unlock();
        freeDeviceManagerObj(device);
        return PEM_ERROR_FALSE;
    }
    // The transport counts as open even when its notice thread fails to start.
    return urcs_.start(tables.flags, tables.flagCount) ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

int AtChannel::close()
{
    DeviceManagerObj* device = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!open_) return PEM_ERROR_SUCCESS;
        open_ = false;
        broken_ = true;
        brokenThrough_ = generation_;
        wakeLocked();
        device = std::exchange(device_, nullptr);
        portName_.clear();
    }
    urcs_.stop();
    if (device != nullptr) freeDeviceManagerObj(device); // closes; no chunk arrives after it
    return PEM_ERROR_SUCCESS;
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

int AtChannel::writeLocked(const std::string& bytes)
{
    // A port that is not open takes nothing; the wait then notices the port.
    if (device_ != nullptr && device_->IsOpened(device_) != 0) {
        device_->Write(device_, bytes.data(), static_cast<s32>(bytes.size()));
    }
    return PEM_ERROR_SUCCESS;
}

int AtChannel::send(const AT_CMD_T& command, std::uint64_t* generation)
{
    AT_CMD_T lineCommand = command;
    if (carriesPromptBlock(command)) {
        const auto parameters = promptLineParameters(command);
        if (!parameters) return PEM_ERROR_BK_FAIL;
        std::memset(lineCommand.parameters, 0, sizeof(lineCommand.parameters));
        std::memcpy(lineCommand.parameters, parameters->data(), std::min(parameters->size(), sizeof(lineCommand.parameters) - 1));
    }
    char line[AT_CMD_LINE_SIZE] = {};
    if (Bk_Generate_At_Cmd_Line(line, &lineCommand) != PEM_ERROR_SUCCESS) return PEM_ERROR_BK_FAIL;

    std::lock_guard lock(mutex_);
    if (!open_) return PEM_ERROR_FALSE;
    writeLocked(line);
    last_ = command;
    ++generation_;
    state_ = EngineState::Sent;
    if (generation != nullptr) *generation = generation_;
    return PEM_ERROR_SUCCESS;
}

s32 AtChannel::receive(const char* bytes, s32 length)
{
    if (bytes == nullptr || length <= 0) return 1;
    AT_CMD_T snapshot{};
    {
        std::lock_guard lock(mutex_);
        if (!open_ || !cutter_) return 1;
        snapshotWaiting_ = state_ == EngineState::Sent;
        if (snapshotWaiting_) {
            snapshot = last_;
            snapshotGeneration_ = generation_;
        }
    }
    const bool fed = cutter_->feed(bytes, static_cast<std::size_t>(length), snapshot, *this);
    explicit_bzero(snapshot.parameters, sizeof snapshot.parameters);
    return fed ? 0 : 1;
}

void AtChannel::onFinal(const AT_RES_T& result)
{
    if (!std::exchange(snapshotWaiting_, false)) return; // nobody asked for it
    std::lock_guard lock(mutex_);
    if (snapshotGeneration_ != generation_) return; // a newer command was written meanwhile
    state_ = EngineState::Idle;
    if (last_.response != nullptr) deliverInto(*last_.response, result, last_);
    if (last_.semaphore != nullptr) {
        delivered_ = generation_;
        kiv_sem_post(last_.semaphore);
    }
    // Delivered once: a later result of this generation finds nothing.
    last_.response = nullptr;
    last_.semaphore = nullptr;
    // The answered command's parameters (possibly a PIN) are not kept around.
    explicit_bzero(last_.parameters, sizeof last_.parameters);
}

void AtChannel::onPrompt(const AT_RES_T&)
{
    if (!std::exchange(snapshotWaiting_, false)) return;
    std::lock_guard lock(mutex_);
    if (!open_ || snapshotGeneration_ != generation_) return;
    // The body of a prompted command; anything else cannot fill a prompt, so
    // the prompt is left with ESC rather than by re-sending the command.
    writeLocked(carriesPromptBlock(last_) ? promptBody(last_) : std::string(1, kEscape));
}

void AtChannel::onUnsolicited(const AT_RES_T& result, const AT_END_FLAG_ITEM_T&) { urcs_.push(result); }

void AtChannel::portGone()
{
    std::lock_guard lock(mutex_);
    broken_ = true;
    brokenThrough_ = generation_;
    wakeLocked();
}

void AtChannel::wakeLocked()
{
    if (last_.semaphore != nullptr) kiv_sem_post(last_.semaphore);
}

AtChannel::WaitState AtChannel::waitState(std::uint64_t generation) const
{
    std::lock_guard lock(mutex_);
    // A quick reopen clears broken_; the transaction still lost its port.
    return {delivered_ == generation, broken_ || generation <= brokenThrough_};
}

void AtChannel::wakeWaiter()
{
    std::lock_guard lock(mutex_);
    wakeLocked();
}

bool AtChannel::finish(std::uint64_t generation)
{
    std::lock_guard lock(mutex_);
    if (generation == generation_) {
        last_.response = nullptr;
        last_.semaphore = nullptr;
    }
    return delivered_ == generation;
}

} // namespace pem::at
