#pragma once
// The voice functor's model of up to three calls and its call states, with
// every transition as a pure operation: the SDK is asked by the functor,
// the model only says what follows and which events to raise.
#include <array>
#include <string>
#include <vector>

#include "Core/RaxCallBack.h"

// 0 idle, 1 dialling, 2 ringing, 3 active, 4 active + waiting, 5 held,
// 7 held + ringing, 8 active + held, 9 active + held + ringing.
using CallState = int;

struct CALL_ITEM_INFO {
    int m_Id = -1;        // index in the modem's call list, -1 until learnt
    int m_Connected = -1; // -1 free entry, 0 not connected, 1 connected
    int m_Third = -1;
    int m_Kind = -1;      // 1 incoming ringing, 2 incoming accepted, 3 outgoing
    std::wstring m_Number;
    bool free() const { return m_Connected == -1; }
};

struct ClccCall {
    int m_Id = 0;
    int m_State = 0; // 0 active, 1 held, ...
};

class CallModel {
public:
    CallState State() const { return m_State; }
    CallState PreviousState() const { return m_Previous; }
    const std::array<CALL_ITEM_INFO, 3>& Calls() const { return m_Calls; }
    int Active() const { return m_Active; }
    int Held() const { return m_Held; }
    int Incoming() const { return m_Incoming; }
    int Count() const { return m_Count; }
    bool Video() const { return m_Video; }
    void SetVideo(bool on) { m_Video = on; }
    std::wstring ConnectedNumber() const;

    // Events to raise, in order; taken by the functor after each operation.
    std::vector<KIV_RAX_CALLBACK> TakeEvents();

    // Dialling: the entry is inserted first and dropped again when the SDK refuses.
    bool BeginDial(const std::wstring& number);
    void DialRefused();
    void DialStarted();
    bool CanAccept() const;
    void AcceptRefused();
    void Accepted();
    bool CanHangup() const;
    void HungUp();
    // SDK call events.
    void NoCarrier();
    void Connected();
    void RingStopped();
    void CallEnded(int id);
    void IncomingCall(const std::wstring& number);
    // AT+CHLD=n accepted by the modem.
    void Hold(int n);
    // The id of the entry with that number (last match), -1 when none is known.
    int IdOf(const std::wstring& number) const;
    void OutboundConnected();
    // Learns ids from the modem's call list.
    void LearnIds(const std::vector<ClccCall>& calls);

private:
    int insert(int kind, int connected, const std::wstring& number);
    void remove(int& index);
    void reset();
    void moveTo(CallState next);
    void report(CallState next);

    CallState m_State = 0;
    CallState m_Previous = 0;
    int m_Held = -1;
    int m_Active = -1;
    int m_Incoming = -1;
    int m_Count = 0;
    std::array<CALL_ITEM_INFO, 3> m_Calls;
    bool m_Video = false;
    std::vector<KIV_RAX_CALLBACK> m_Events;
};
