// The voice functor's call model: dialling, ringing, accepting, hold and
// multiparty transitions, call events and the events each one raises.
#include <gtest/gtest.h>

#include "Core/RaxDevice.h"
#include "Functor/CallModel.h"
#include "Functor/VoiceFunctor.h"

namespace {

using Events = std::vector<KIV_RAX_CALLBACK>;
// The tests step a call model by hand and compare two results after each step: the state number,
// and the queued events that TakeEvents hands over and empties. A test therefore drains the queue
// before the step whose events it wants to check alone.
constexpr KIV_RAX_CALLBACK kChanged = KIV_RAX_CALLBACK_DEVICE_CALL_STATE_CHANGED;
constexpr KIV_RAX_CALLBACK kIncoming = KIV_RAX_CALLBACK_DEVICE_INCOMING_CALL;

// An active call with a learnt id, then a second call ringing.
CallModel activeAndWaiting()
{
    // Leaves the model in state 4 with an empty queue, so callers see only the events of their own
    // steps. Only the call to 100 has an id, 1; the ringing one has none yet.
    CallModel model;
    EXPECT_TRUE(model.BeginDial(L"100"));
    model.DialStarted();
    model.Connected();
    model.LearnIds({{1, 0}});
    model.IncomingCall(L"200");
    model.TakeEvents();
    return model;
}

TEST(AdapterCallModel, DialConnectAndNoCarrier)
{
    CallModel model;
    ASSERT_TRUE(model.BeginDial(L"+4930123"));
    model.DialStarted();
    EXPECT_EQ(model.State(), 1);
    model.Connected();
    EXPECT_EQ(model.State(), 3);
    EXPECT_EQ(model.ConnectedNumber(), L"+4930123");
    EXPECT_EQ(model.TakeEvents(), (Events{kChanged, kChanged}));
    // The state stays 3 and nothing is raised, yet Active() then gives -1, so state 3 alone does
    // not prove there is an active call to index. While still dialling, the same notice returns
    // the model to state 0 with one change.
    model.NoCarrier();
    EXPECT_EQ(model.State(), 3) << "no carrier while active keeps the state";
    EXPECT_TRUE(model.TakeEvents().empty());
    EXPECT_EQ(model.Active(), -1);

    CallModel dialling;
    dialling.BeginDial(L"1");
    dialling.DialStarted();
    dialling.TakeEvents();
    dialling.NoCarrier();
    EXPECT_EQ(dialling.State(), 0);
    EXPECT_EQ(dialling.TakeEvents(), Events{kChanged});
}

TEST(AdapterCallModel, RingingAcceptAndRingStopped)
{
    CallModel model;
    model.IncomingCall(L"555");
    EXPECT_EQ(model.State(), 2);
    EXPECT_EQ(model.TakeEvents(), (Events{kIncoming, kChanged}));
    ASSERT_TRUE(model.CanAccept());
    model.Accepted();
    EXPECT_EQ(model.State(), 3);
    // Active() is an index into Calls(), or -1 for none, so it must be valid before the cast.
    EXPECT_EQ(model.Calls()[static_cast<std::size_t>(model.Active())].m_Kind, 2);
    // A ring for a number already listed leaves the state and raises nothing.
    model.TakeEvents();
    model.IncomingCall(L"555");
    EXPECT_EQ(model.State(), 3);
    EXPECT_TRUE(model.TakeEvents().empty());

    CallModel waiting = activeAndWaiting();
    EXPECT_EQ(waiting.State(), 4);
    // The ringing call goes and the first stays active, so the state falls from 4 to 3. The state
    // change is queued ahead of the ring-stopped event.
    waiting.RingStopped();
    EXPECT_EQ(waiting.State(), 3);
    EXPECT_EQ(waiting.TakeEvents(), (Events{kChanged, KIV_RAX_CALLBACK_DEVICE_RING_STOPPED}));
}

TEST(AdapterCallModel, HoldAndMultipartyTransitions)
{
    // Each row gives the hold command's number, the state expected from state 4, and how many
    // events it raises. For example, 2 holds the active call and takes the waiting one, giving
    // state 8 and one event, while 7 is ignored: state 4, no event.
    const struct {
        int n;
        int state;
        std::size_t changes;
    } fromWaiting[] = {{0, 3, 1}, {1, 3, 1}, {2, 8, 1}, {7, 4, 0}};
    for (const auto& c : fromWaiting) {
        CallModel model = activeAndWaiting();
        model.Hold(c.n);
        EXPECT_EQ(model.State(), c.state) << "CHLD=" << c.n;
        EXPECT_EQ(model.TakeEvents().size(), c.changes) << "CHLD=" << c.n;
    }
    CallModel both = activeAndWaiting();
    both.Hold(2);
    both.TakeEvents();
    // The indexes are saved before the second hold because a swap keeps state 8 and raises
    // nothing; only the exchanged indexes show that it happened.
    const int active = both.Active();
    const int held = both.Held();
    both.Hold(2);
    EXPECT_EQ(both.State(), 8);
    EXPECT_TRUE(both.TakeEvents().empty()) << "a swap raises no state change";
    EXPECT_EQ(both.Active(), held);
    EXPECT_EQ(both.Held(), active);

    // The first call (id 1) is active again after the swap; its end leaves the held one.
    both.CallEnded(1);
    EXPECT_EQ(both.State(), 5);
    CallModel unknownId = activeAndWaiting();
    // With two calls listed, an id matching neither ends nothing. The single call further down,
    // whose id was never learnt, is ended by whatever id the modem reports.
    unknownId.CallEnded(9);
    EXPECT_EQ(unknownId.State(), 4) << "an id nobody learnt changes nothing";
    EXPECT_EQ(unknownId.IdOf(L"200"), -1) << "the waiting call's id is not known yet";

    // The only call, its id never learnt (the call list did not come): the
    // modem's end of a call ends it.
    CallModel unlearnt;
    unlearnt.BeginDial(L"100");
    unlearnt.DialStarted();
    unlearnt.Connected();
    unlearnt.TakeEvents();
    unlearnt.CallEnded(1);
    EXPECT_EQ(unlearnt.State(), 0);
    EXPECT_EQ(unlearnt.Count(), 0);
    EXPECT_EQ(unlearnt.TakeEvents(), Events{kChanged});
}

TEST(AdapterCallModel, FullListAndRefusedDial)
{
    CallModel model;
    ASSERT_TRUE(model.BeginDial(L"1"));
    // A dial refused before DialStarted leaves no entry behind and the state at 0.
    model.DialRefused();
    EXPECT_EQ(model.Count(), 0);
    EXPECT_EQ(model.State(), 0);
}

TEST(AdapterVoiceFunctor, PhoneCodesAndMissingSdkFunctions)
{
    CVoiceFunctor voice;
    // The result is 2 for an empty number, 1 for an acceptable one and 0 for one with a forbidden
    // character. Capital P and W pass, but a lowercase p does not.
    EXPECT_EQ(voice.CheckPhoneCode(L""), 2);
    EXPECT_EQ(voice.CheckPhoneCode(L"+49*31#PW0"), 1);
    EXPECT_EQ(voice.CheckPhoneCode(L"12p"), 0);
    EXPECT_EQ(voice.CheckPhoneCode(L"12A"), 0);
    // The number itself is well formed; the call fails because this functor has no SDK functions
    // behind it.
    EXPECT_EQ(voice.DoCall(L"112"), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(voice.DoHangup(), KIV_RAX_ERROR_SDK_FAILURE) << "nothing to hang up";
    EXPECT_EQ(voice.DoAbortDialing(), KIV_RAX_ERROR_SDK_FAILURE);
    EXPECT_EQ(voice.SendCallHoldCommand(-1), KIV_RAX_ERROR_EMPTY_INPUT);
    EXPECT_EQ(voice.HangupAppointedCall(L"100"), KIV_RAX_ERROR_SDK_FAILURE);
    EXPECT_EQ(voice.InitVoiceSetting(false), 0);
    EXPECT_EQ(voice.CloseVousb(), 0);
    EXPECT_FALSE(voice.IsRunningLongTimeOperation());
}

} // namespace
