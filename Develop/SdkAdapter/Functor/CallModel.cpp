// Call states and the call list. Each transition sets the previous state to
// the old one and reports the change (event 2076) only when the state moved.
#include "Functor/CallModel.h"

// Swaps the queue out, so an event is handed over once and m_Events is empty for the next
// operation.
std::vector<KIV_RAX_CALLBACK> CallModel::TakeEvents()
{
    std::vector<KIV_RAX_CALLBACK> out;
    out.swap(m_Events);
    return out;
}

std::wstring CallModel::ConnectedNumber() const
{
    return m_Active >= 0 ? m_Calls[static_cast<std::size_t>(m_Active)].m_Number : std::wstring();
}

// Looks for a used slot with the same number before a free one, so a repeated number shares its
// entry, whose kind and connected flag stay as they were. Returns the slot, or -1 when all three
// are taken by other numbers.
int CallModel::insert(int kind, int connected, const std::wstring& number)
{
    for (std::size_t i = 0; i < m_Calls.size(); ++i)
        if (!m_Calls[i].free() && m_Calls[i].m_Number == number) return static_cast<int>(i);
    for (std::size_t i = 0; i < m_Calls.size(); ++i) {
        if (!m_Calls[i].free()) continue;
        // The id starts at -1, the mark by which LearnIds and CallEnded find a call the modem has
        // not named yet.
        m_Calls[i] = CALL_ITEM_INFO{-1, connected, -1, kind, number};
        ++m_Count;
        return static_cast<int>(i);
    }
    return -1;
}

// Takes the index by reference and sets it to -1, so the member passed in stops pointing at the
// slot. An index out of range, such as -1, is ignored, and m_Count drops only when the slot was in
// use.
void CallModel::remove(int& index)
{
    if (index < 0 || index >= static_cast<int>(m_Calls.size())) return;
    if (!m_Calls[static_cast<std::size_t>(index)].free()) --m_Count;
    // The slot is blanked in place and nothing shifts, so indices to the other slots stay valid.
    m_Calls[static_cast<std::size_t>(index)] = CALL_ITEM_INFO{};
    index = -1;
}

void CallModel::reset()
{
    m_Calls.fill(CALL_ITEM_INFO{});
    m_Held = m_Active = m_Incoming = -1;
    m_Count = 0;
}

// Needs the old state in m_Previous: when it equals the new one, or in video mode, no event is
// queued and the indices stay. Otherwise the indices with no place in the new state become -1, so
// a caller must set the index it wants kept before it moves. A move from 8 to 3, for example,
// keeps m_Active and clears m_Held. Clearing an index does not free its slot; only state 0 empties
// the list.
void CallModel::report(CallState next)
{
    if (m_Video || next == m_Previous) {
        m_Previous = next;
        return;
    }
    m_Events.push_back(KIV_RAX_CALLBACK_DEVICE_CALL_STATE_CHANGED);
    switch (next) {
    case 0: reset(); break;
    case 1:
    case 3: m_Held = m_Incoming = -1; break;
    case 2: m_Held = m_Active = -1; break;
    case 7: m_Active = -1; break;
    case 4: m_Held = -1; break;
    case 5: m_Active = m_Incoming = -1; break;
    case 8: m_Incoming = -1; break;
    default: break;
    }
    m_Previous = next;
}

void CallModel::moveTo(CallState next)
{
    m_Previous = m_State;
    m_State = next;
    report(next);
}

// The state stays as it is until DialStarted. False means the list was full and nothing was
// inserted, so there is no entry for DialRefused to drop.
bool CallModel::BeginDial(const std::wstring& number)
{
    const int index = insert(3, 0, number);
    if (index < 0) return false;
    m_Active = index;
    return true;
}

void CallModel::DialRefused() { remove(m_Active); }
void CallModel::DialStarted() { moveTo(1); }

bool CallModel::CanAccept() const { return m_State == 2 || m_State == 4 || m_State == 7 || m_State == 9; }

void CallModel::AcceptRefused()
{
    remove(m_Incoming);
    if (m_State == 2) moveTo(0);
    else if (m_State == 7) moveTo(5);
}

void CallModel::Accepted()
{
    if (m_Incoming >= 0) {
        auto& call = m_Calls[static_cast<std::size_t>(m_Incoming)];
        call.m_Kind = 2;
        call.m_Connected = 1;
        // The call must change roles before moveTo, because report clears m_Incoming for states 3
        // and 8 and would lose the slot.
        m_Active = m_Incoming;
        m_Incoming = -1;
    }
    if (m_State == 2) moveTo(3);
    else if (m_State == 7) moveTo(8);
}

bool CallModel::CanHangup() const { return m_State != 0 && m_State != 6 && m_State >= 1 && m_State <= 9; }

void CallModel::HungUp()
{
    // Called directly because moveTo(0) does not reach the reset inside report when the state is
    // already 0 or in video mode.
    reset();
    moveTo(0);
}

void CallModel::NoCarrier()
{
    remove(m_Active);
    if (m_State == 1 || m_State == 2) moveTo(0);
}

void CallModel::Connected()
{
    if (m_State == 1) moveTo(3);
}

// Steps to the same state without the ringing call: 2 to 0, 4 to 3, 7 to 5, 9 to 8. The
// ring-stopped event is queued in any state, after the event of the state change.
void CallModel::RingStopped()
{
    remove(m_Incoming);
    switch (m_State) {
    case 2: moveTo(0); break;
    case 4: moveTo(3); break;
    case 7: moveTo(5); break;
    case 9: moveTo(8); break;
    default: break;
    }
    m_Events.push_back(KIV_RAX_CALLBACK_DEVICE_RING_STOPPED);
}

void CallModel::CallEnded(int id)
{
    int index = -1;
    for (std::size_t i = 0; i < m_Calls.size(); ++i)
        if (!m_Calls[i].free() && m_Calls[i].m_Id == id) index = static_cast<int>(i);
    // A dialled call learns its id from the modem's call list once it is
    // answered; where that list did not come (a late or failed answer), the
    // modem's end of the only call still ends it, or it would stay up forever.
    if (index < 0 && m_Count == 1)
        for (std::size_t i = 0; i < m_Calls.size(); ++i)
            if (!m_Calls[i].free() && m_Calls[i].m_Id == -1) index = static_cast<int>(i);
    if (index < 0) return;
    // The roles are noted before they are cleared, since states 8 and 9 choose by them: from 8,
    // the end of the held call leads to 3 and the end of the active call to 5.
    const bool wasHeld = index == m_Held;
    const bool wasActive = index == m_Active;
    if (wasHeld) m_Held = -1;
    if (wasActive) m_Active = -1;
    if (index == m_Incoming) m_Incoming = -1;
    remove(index);
    switch (m_State) {
    case 2:
    case 3:
    case 5: moveTo(0); break;
    case 4:
    case 7: moveTo(2); break;
    case 8:
        if (wasHeld) moveTo(3);
        else if (wasActive) moveTo(5);
        break;
    case 9:
        if (wasHeld) moveTo(4);
        else if (wasActive) moveTo(7);
        break;
    default: break;
    }
}

// Adds a ringing call to the current state: 0 to 2, 3 to 4, 5 to 7, 8 to 9. When one already
// rings, the state stays and the listed entry takes the new number. Any other state, such as
// dialling, ignores the call.
void CallModel::IncomingCall(const std::wstring& number)
{
    if (m_Video) return;
    const CallState old = m_State;
    CallState next = old;
    switch (old) {
    case 0: next = 2; break;
    case 3: next = 4; break;
    case 5: next = 7; break;
    case 8: next = 9; break;
    case 2:
    case 4:
    case 7:
    case 9: break;
    default: return;
    }
    const bool ringingBefore = old == 2 || old == 4 || old == 7 || old == 9;
    if (next != old && !number.empty()) {
        for (const auto& call : m_Calls)
            if (!call.free() && call.m_Number == number) return; // a call already listed: the state stays
    }
    m_State = next;
    if (ringingBefore && m_Incoming >= 0) {
        m_Calls[static_cast<std::size_t>(m_Incoming)].m_Number = number;
    } else {
        const int index = insert(1, 0, number);
        if (index < 0) return; // list full: the state has changed, nothing is raised
        m_Incoming = index;
    }
    m_Events.push_back(KIV_RAX_CALLBACK_DEVICE_INCOMING_CALL);
    // report compares against m_Previous, so the old state goes in first. A repeated ring has
    // equal states and queues the incoming event alone.
    m_Previous = old;
    report(next);
}

// Applies an accepted CHLD command to the list, by state. A combination of state and n without a
// branch here leaves the model as it was.
void CallModel::Hold(int n)
{
    const int x = n >= 11 && n <= 19 ? n % 10 : -1;
    // Makes the call at the given index the active one. An outgoing call keeps kind 3, any other
    // becomes 2, and the source index is set to -1.
    auto promote = [&](int& from) {
        if (from < 0) return;
        auto& call = m_Calls[static_cast<std::size_t>(from)];
        call.m_Kind = call.m_Kind == 3 ? 3 : 2;
        call.m_Connected = 1;
        m_Active = from;
        from = -1;
    };
    auto removeEntry = [&](int index) {
        if (index == m_Active) m_Active = -1;
        if (index == m_Held) m_Held = -1;
        if (index == m_Incoming) m_Incoming = -1;
        int i = index;
        remove(i);
    };
    switch (m_State) {
    case 3:
        if (n == 2) {
            // m_Held is set before the move, because report keeps only that index for state 5.
            m_Held = m_Active;
            m_Active = -1;
            moveTo(5);
        }
        break;
    case 4:
        if (n == 0) { remove(m_Incoming); moveTo(3); }
        else if (n == 1) { remove(m_Active); promote(m_Incoming); m_Calls[static_cast<std::size_t>(m_Active)].m_Kind = 2; moveTo(3); }
        else if (n == 2) { m_Held = m_Active; m_Active = -1; promote(m_Incoming); m_Calls[static_cast<std::size_t>(m_Active)].m_Kind = 2; moveTo(8); }
        else if (x >= 0) { removeEntry(x); moveTo(2); }
        break;
    case 5:
        if (n == 2) { m_Active = m_Held; m_Held = -1; moveTo(3); }
        break;
    case 7:
        if (n == 0) { remove(m_Incoming); moveTo(5); }
        else if (x >= 0) { removeEntry(x); moveTo(2); }
        break;
    case 8:
        if (n == 0) { remove(m_Held); moveTo(3); }
        else if (n == 1) { remove(m_Active); m_Active = m_Held; m_Held = -1; moveTo(3); }
        else if (n == 2) { std::swap(m_Active, m_Held); moveTo(8); }
        else if (x >= 0) {
            // Compared before removeEntry, which sets a matching index to -1.
            const bool active = x == m_Active;
            const bool held = x == m_Held;
            removeEntry(x);
            if (active) moveTo(5);
            else if (held) moveTo(3);
        }
        break;
    case 9:
        if (n == 0) { remove(m_Incoming); moveTo(8); }
        else if (n == 1) { remove(m_Active); promote(m_Incoming); m_Calls[static_cast<std::size_t>(m_Active)].m_Kind = 2; moveTo(8); }
        else if (x >= 0) {
            const bool active = x == m_Active;
            const bool held = x == m_Held;
            removeEntry(x);
            if (active) moveTo(7);
            else if (held) moveTo(4);
        }
        break;
    default: break;
    }
}

int CallModel::IdOf(const std::wstring& number) const
{
    int id = -1;
    bool found = false;
    for (const auto& call : m_Calls) {
        if (call.free() || call.m_Number != number) continue;
        found = true;
        id = call.m_Id;
    }
    return found ? id : -1;
}

// Marks the entry only; the move from dialling to active is made by Connected.
void CallModel::OutboundConnected()
{
    if (m_Active < 0) return;
    m_Calls[static_cast<std::size_t>(m_Active)].m_Kind = 3;
    m_Calls[static_cast<std::size_t>(m_Active)].m_Connected = 1;
}

// Learns at most one id per call: the last listed call not matched to an entry gives its id to the
// last entry still at -1. With entries 1 and -1, and a modem list of 1 and 2 both in state 0, the
// second entry becomes 2.
void CallModel::LearnIds(const std::vector<ClccCall>& calls)
{
    const ClccCall* unknown = nullptr;
    for (const auto& call : calls) {
        bool known = false;
        for (const auto& entry : m_Calls)
            if (!entry.free() && entry.m_Id == call.m_Id && (call.m_State == 0 || call.m_State == 1)) known = true;
        if (!known) unknown = &call;
    }
    if (unknown == nullptr) return;
    CALL_ITEM_INFO* target = nullptr;
    for (auto& entry : m_Calls)
        if (!entry.free() && entry.m_Id == -1) target = &entry;
    if (target != nullptr) target->m_Id = unknown->m_Id;
}
