/*
 * Runs messaging tests against the SDK library as a client would load it, with a simulated modem
 * behind it. SmsLibraryTest::start brings up the simulator first, then loads the library, binds
 * its functions into SmsApi and takes the service through its start sequence, which TearDown
 * undoes in reverse. The helpers encode, read and indexes wrap calls whose results come back
 * through output parameters. Calls is separate from the fixture: it is a process-wide queue that
 * test callbacks fill and tests empty one entry at a time.
 */
#pragma once
// The messaging family of a loaded SDK library bound by name, the codec
// functions it also exports, and a simulated modem with an initialised SMS
// service: attach, open, start, KV_InitSmsService.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SdkLibrary.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "pem/PemCodec.h"
#include "pem/PemDevice.h"
#include "pem/PemErrors.h"
#include "pem/PemSms.h"

namespace pemtest::sms {

// PEM_BIND(SendSMS) becomes SendSMS(lib.fn<decltype(&::KV_SendSMS)>("KV_SendSMS")). The
// declaration is used only for its type, so the test needs no link to the function itself.
#define PEM_BIND(name) name(lib.fn<decltype(&::KV_##name)>("KV_" #name))

// Construction throws if an export is missing, since fn does. A new function needs both a member
// and a PEM_BIND entry; with the member alone its pointer would stay uninitialised.
struct SmsApi {
    explicit SmsApi(const SdkLibrary& lib)
        : PEM_BIND(SdkAttach), PEM_BIND(SdkDetach), PEM_BIND(OpenDevice), PEM_BIND(StartDevice),
          PEM_BIND(CloseDevice), PEM_BIND(InitSmsService), PEM_BIND(UninitSmsService), PEM_BIND(SendSMS),
          PEM_BIND(SaveSMS), PEM_BIND(GetSMS), PEM_BIND(GetSMSIndexList), PEM_BIND(DeleteSMS),
          PEM_BIND(ModifySMSStatus), PEM_BIND(GetSMSCAddress), PEM_BIND(SetSMSCAddress), PEM_BIND(GetSmsStorebility),
          PEM_BIND(SetNewSmsIndication), PEM_BIND(SetNewSMSCallback), PEM_BIND(SetNewSmsReportCallback),
          PEM_BIND(SetNewClass0SmsCallback), PEM_BIND(SetCellBroadcastCallback), PEM_BIND(EncodeSmsPdu),
          PEM_BIND(DecodeSmsPdu), PEM_BIND(DecodeSmsPdu_Class0), PEM_BIND(DecodePdu_CellBroadcast)
    {
    }
    decltype(&::KV_SdkAttach) SdkAttach;
    decltype(&::KV_SdkDetach) SdkDetach;
    decltype(&::KV_OpenDevice) OpenDevice;
    decltype(&::KV_StartDevice) StartDevice;
    decltype(&::KV_CloseDevice) CloseDevice;
    decltype(&::KV_InitSmsService) InitSmsService;
    decltype(&::KV_UninitSmsService) UninitSmsService;
    decltype(&::KV_SendSMS) SendSMS;
    decltype(&::KV_SaveSMS) SaveSMS;
    decltype(&::KV_GetSMS) GetSMS;
    decltype(&::KV_GetSMSIndexList) GetSMSIndexList;
    decltype(&::KV_DeleteSMS) DeleteSMS;
    decltype(&::KV_ModifySMSStatus) ModifySMSStatus;
    decltype(&::KV_GetSMSCAddress) GetSMSCAddress;
    decltype(&::KV_SetSMSCAddress) SetSMSCAddress;
    decltype(&::KV_GetSmsStorebility) GetSmsStorebility;
    decltype(&::KV_SetNewSmsIndication) SetNewSmsIndication;
    decltype(&::KV_SetNewSMSCallback) SetNewSMSCallback;
    decltype(&::KV_SetNewSmsReportCallback) SetNewSmsReportCallback;
    decltype(&::KV_SetNewClass0SmsCallback) SetNewClass0SmsCallback;
    decltype(&::KV_SetCellBroadcastCallback) SetCellBroadcastCallback;
    decltype(&::KV_EncodeSmsPdu) EncodeSmsPdu;
    decltype(&::KV_DecodeSmsPdu) DecodeSmsPdu;
    decltype(&::KV_DecodeSmsPdu_Class0) DecodeSmsPdu_Class0;
    decltype(&::KV_DecodePdu_CellBroadcast) DecodePdu_CellBroadcast;
};

#undef PEM_BIND

// One stored message as KV_GetSMS reports it.
struct StoredMessage {
    // The -1 values show which fields a failed read left unwritten.
    s32 tag = -1;
    s32 format = -1;
    s32 size = -1;
    std::string pdu;
};

class SmsLibraryTest : public TempRootTest {
protected:
    // The simulator has to run before the device is opened. A failed ASSERT leaves only this
    // function, so the calling test carries on unless it checks for the failure.
    void start(const std::string& profile = {})
    {
        root.write("config.ini", "[FEATURE]\n");
        sim = std::make_unique<modemsim::Simulator>(root.path(), modemsim::Profile::parse(profile));
        sim->start();
        lib = std::make_unique<SdkLibrary>("PemSdk.so");
        api = std::make_unique<SmsApi>(*lib);
        ASSERT_EQ(api->SdkAttach(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->OpenDevice(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->StartDevice(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->InitSmsService(), PEM_ERROR_SUCCESS);
        // Drops the commands of the start sequence, so that a test sees only those it causes
        // itself.
        sim->clearTranscript();
    }

    void TearDown() override
    {
        // api is null if start was not called or ended before binding; there is nothing to undo
        // through the library then.
        if (!api) return;
        api->UninitSmsService();
        api->CloseDevice();
        api->SdkDetach();
    }

    // The PDUs of a text to a number, as the codec makes them for sending.
    std::vector<std::pair<std::string, s32>> encode(const std::wstring& text, bool report = false) const
    {
        // Goes in as the room in the arrays and comes back as the number of parts made, which
        // bounds the loop below.
        s32 count = KV_SMS_MAX_PARTS;
        std::vector<KV_SMS_PDU_ROW> rows(KV_SMS_MAX_PARTS);
        std::vector<s32> lengths(KV_SMS_MAX_PARTS);
        EXPECT_EQ(api->EncodeSmsPdu("+4915112345678", "+8613800200500", report ? 1 : 0, KV_SMS_TYPE_SUBMIT, 3,
                                    text.c_str(), _KV_RAX_DATE_TIME{}, &count, rows.data(), lengths.data(), 0),
                  PEM_ERROR_SUCCESS);
        std::vector<std::pair<std::string, s32>> out;
        // Each pair holds a part's PDU and half its reported length, so a length of 40 is returned
        // as 20.
        for (s32 i = 0; i < count; ++i) out.emplace_back(rows[i], lengths[i] / 2);
        return out;
    }

    StoredMessage read(s32 location, s32 index) const
    {
        StoredMessage m;
        char pdu[KV_SMS_READ_PDU_SIZE] = {};
        EXPECT_EQ(api->GetSMS(location, index, &m.tag, &m.format, &m.size, pdu), PEM_ERROR_SUCCESS);
        m.pdu = pdu;
        return m;
    }

    std::vector<s32> indexes(s32 location, s32 capacity = 300) const
    {
        std::vector<s32> list(static_cast<std::size_t>(capacity));
        // Holds the capacity going in and the number of indexes coming out; the list is then cut
        // to that number.
        s32 size = capacity;
        EXPECT_EQ(api->GetSMSIndexList(location, &size, list.data()), PEM_ERROR_SUCCESS);
        list.resize(static_cast<std::size_t>(size));
        return list;
    }

    // Members are destroyed in reverse order: the function table, the library handle, then the
    // simulator. The temporary root belongs to the base class and outlives them all.
    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<SdkLibrary> lib;
    std::unique_ptr<SmsApi> api;
};

// What the SDK's callbacks were called with, as "name(a,b,...)", in order.
class Calls {
public:
    // One object for the whole process lets a callback record its call without being handed a
    // pointer. Entries outlive a test, so leftovers need clear.
    static Calls& instance()
    {
        static Calls c;
        return c;
    }
    void add(std::string call)
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        changed_.notify_all();
    }
    std::string next(std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::unique_lock lock(mutex_);
        // The lock is released while waiting, so add can run on another thread, and the condition
        // is tested again after each wake-up.
        if (!changed_.wait_for(lock, wait, [this] { return !calls_.empty(); })) return "<none>";
        std::string c = calls_.front();
        calls_.erase(calls_.begin());
        return c;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
};

} // namespace pemtest::sms
