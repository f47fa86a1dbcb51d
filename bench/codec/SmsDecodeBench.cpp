// Decoding 10,000 mixed SMS PDUs (7-bit and UCS-2, single and concatenated,
// status reports) as the modem reports them, in hex text: with our decoder
// and with libgammu (hex to octets, then its PDU decoder) in the same run.
// Items per second count PDUs; the ratio of the two is the figure to watch.
#include "codec/SmsPduDecoder.h"
#include "codec/SmsPduEncoder.h"

#include <benchmark/benchmark.h>
#include <gammu.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kPdus = 10000;

const std::vector<std::string>& mixedPdus() {
    static const std::vector<std::string> pdus = [] {
        std::vector<std::string> all;
        std::mt19937 random(7);
        const std::wstring gsm = L"Hello there, see you at 8? {ok} \u00E9\u00E8 1234567890 ";
        const std::wstring ucs2 = L"\u041F\u0440\u0438\u0432\u0435\u0442 \u4E2D\u6587 ok ";
        // A status report: recipient, centre time, discharge time, status.
        const std::string report = "07919471060040F30006D60B911326880736F4111011719551401110117195714000";
        while (all.size() < kPdus) {
            const int kind = static_cast<int>(random() % 5);
            if (kind == 4) {
                all.push_back(report);
                continue;
            }
            const std::wstring& alphabet = kind % 2 ? ucs2 : gsm;
            const size_t length = kind < 2 ? 20 + random() % 50 : 150 + random() % 250;  // single or long
            std::wstring text;
            while (text.size() < length) text += alphabet[random() % alphabet.size()];
            SmsEncodeRequest request;
            request.destination = "+4915551234";
            request.serviceCentre = "+4917100000";
            request.type = KV_SMS_TYPE_DELIVER;
            request.time = {2026, 12, 13, 10, 0, 0, 0, 60};
            const auto parts = SMS_EncodePdu(request, SMS_SplitSmsContent(text, 0), {});
            for (const auto& p : parts.value())
                if (all.size() < kPdus) all.push_back(p.pdu);
        }
        return all;
    }();
    return pdus;
}

int hexDigit(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

void BM_DecodeOurs(benchmark::State& state) {
    const auto& pdus = mixedPdus();
    SMS_PDU_INFO_T info;
    for (auto _ : state) {
        for (const auto& pdu : pdus) {
            const bool ok = SMS_DecodePdu(pdu, info);
            benchmark::DoNotOptimize(ok);
            benchmark::DoNotOptimize(info.text.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pdus.size()));
}

void BM_DecodeLibgammu(benchmark::State& state) {
    const auto& pdus = mixedPdus();
    GSM_Debug_Info* debug = GSM_GetGlobalDebug();
    GSM_SetDebugLevel("nothing", debug);
    std::vector<unsigned char> octets;
    GSM_SMSMessage sms;
    for (auto _ : state) {
        for (const auto& pdu : pdus) {
            octets.resize(pdu.size() / 2);
            for (size_t i = 0; i < octets.size(); ++i)
                octets[i] = static_cast<unsigned char>(hexDigit(pdu[2 * i]) << 4 | hexDigit(pdu[2 * i + 1]));
            size_t end = 0;
            const GSM_Error error = GSM_DecodePDUFrame(debug, &sms, octets.data(), octets.size(), &end, TRUE);
            benchmark::DoNotOptimize(error);
            benchmark::DoNotOptimize(sms.Text);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pdus.size()));
}

BENCHMARK(BM_DecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLibgammu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
