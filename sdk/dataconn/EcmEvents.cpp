// Pending ECM data call events.
#include "dataconn/EcmEvents.h"

#include <cstring>

#include "dataconn/ConnectObj.h"

namespace pem::dataconn {

// There is one slot, not a queue: a newer event replaces an unread one, so a connected notice
// followed by an end before the next read yields just the end.
void FamilyEvents::callEnded()
{
    std::lock_guard lock(mutex_);
    pending_ = Pending::Ended;
}

void FamilyEvents::status(u32 announced)
{
    std::lock_guard lock(mutex_);
    pending_ = Pending::Status;
    // Any value other than connected, even an intermediate or unknown one, counts as disconnected.
    announced_ = announced == CONNECTION_STATE_CONNECTED ? CONNECTION_STATE_CONNECTED : CONNECTION_STATE_DISCONNECTED;
}

void FamilyEvents::clear()
{
    std::lock_guard lock(mutex_);
    pending_ = Pending::Nothing;
}

// Empties the slot even when nothing changes, so an event is delivered at most once. Currently
// connected with a connected notice pending gives nullopt.
std::optional<u32> FamilyEvents::takeChange(u32 current)
{
    std::lock_guard lock(mutex_);
    u32 next = current;
    if (pending_ == Pending::Status) next = announced_;
    else if (pending_ == Pending::Ended) next = CONNECTION_STATE_DISCONNECTED;
    pending_ = Pending::Nothing;
    if (next == current) return std::nullopt;
    return next;
}

// Created on first use and shared by the whole process, not held per connection object.
FamilyEvents& ecmEventsIpv4()
{
    static FamilyEvents events;
    return events;
}

FamilyEvents& ecmEventsIpv6()
{
    static FamilyEvents events;
    return events;
}

// Only a 0 is recorded. Other values do not announce a connection; that comes through
// ConStatusEvent.
void EcmConnectionStateEvent(s32 success, s32)
{
    if (success == 0) ecmEventsIpv4().callEnded();
}

void EcmConnectionStateEventIPv6(s32 success, s32)
{
    if (success == 0) ecmEventsIpv6().callEnded();
}

void ConStatusEvent(s32 status, char* addressFamily)
{
    // A null or any text other than exactly "IPv6" counts as IPv4.
    const bool ipv6 = addressFamily != nullptr && std::strcmp(addressFamily, "IPv6") == 0;
    (ipv6 ? ecmEventsIpv6() : ecmEventsIpv4()).status(static_cast<u32>(status));
}

} // namespace pem::dataconn
