// Decoding 10,000 mixed SMS PDUs (7-bit and UCS-2, single and concatenated,
// status reports) as the modem reports them, in hex text: with our decoder
// and with libgammu (hex to octets, then its PDU decoder) in the same run.
// Items per second count PDUs; the ratio of the two is the figure to watch.
// Both sides count the PDUs they decoded (counter "decoded"), and before the
// timed runs the texts of both sides are compared PDU by PDU (status reports:
// the status): a benchmark whose sides decode less than everything, or
// differently, ends with an error instead of a figure.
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
        const std::string report = "07919471060040F306D60B911326880736F4111011719551401110117195714000";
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

// The PDU's octets, for libgammu.
void toOctets(const std::string& pdu, std::vector<unsigned char>& octets) {
    octets.resize(pdu.size() / 2);
    for (size_t i = 0; i < octets.size(); ++i)
        octets[i] = static_cast<unsigned char>(hexDigit(pdu[2 * i]) << 4 | hexDigit(pdu[2 * i + 1]));
}

bool decodeLibgammu(GSM_Debug_Info* debug, const std::string& pdu, std::vector<unsigned char>& octets,
                    GSM_SMSMessage& sms) {
    toOctets(pdu, octets);
    size_t end = 0;
    return GSM_DecodePDUFrame(debug, &sms, octets.data(), octets.size(), &end, TRUE) == ERR_NONE;
}

GSM_Debug_Info* quietGammu() {
    GSM_Debug_Info* debug = GSM_GetGlobalDebug();
    GSM_SetDebugLevel("nothing", debug);
    return debug;
}

// What a decoded PDU says, the same way for both sides: the text as UTF-16
// units, or "status N" for a status report.
std::u16string ourReading(const SMS_PDU_INFO_T& info) {
    if ((info.firstOctet & 0x03) == 0x02) return u"status " + std::u16string(1, char16_t(u'0' + info.status / 100)) +
                                                 char16_t(u'0' + info.status / 10 % 10) + char16_t(u'0' + info.status % 10);
    std::u16string text;
    for (wchar_t c : info.text) {
        if (c > 0xFFFF) {
            text += char16_t(0xD800 + ((c - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += char16_t(c);
        }
    }
    return text;
}

std::u16string gammuReading(const GSM_SMSMessage& sms) {
    if (sms.PDU == SMS_Status_Report)
        return u"status " + std::u16string(1, char16_t(u'0' + sms.DeliveryStatus / 100)) +
               char16_t(u'0' + sms.DeliveryStatus / 10 % 10) + char16_t(u'0' + sms.DeliveryStatus % 10);
    std::u16string text;  // big-endian UTF-16 units up to a 0 unit
    for (size_t i = 0; sms.Text[i] || sms.Text[i + 1]; i += 2) text += char16_t(sms.Text[i] << 8 | sms.Text[i + 1]);
    return text;
}

// Both sides decode every PDU, to the same reading; the first disagreement
// in words otherwise.
std::string disagreement() {
    static const std::string found = [] {
        GSM_Debug_Info* debug = quietGammu();
        std::vector<unsigned char> octets;
        GSM_SMSMessage sms;
        SMS_PDU_INFO_T info;
        for (const auto& pdu : mixedPdus()) {
            if (!SMS_DecodePdu(pdu, info)) return "ours failed on " + pdu;
            if (!decodeLibgammu(debug, pdu, octets, sms)) return "libgammu failed on " + pdu;
            if (ourReading(info) != gammuReading(sms)) return "the two sides read differently: " + pdu;
        }
        return std::string();
    }();
    return found;
}

void BM_DecodeOurs(benchmark::State& state) {
    if (const std::string fault = disagreement(); !fault.empty()) return state.SkipWithError(fault.c_str());
    const auto& pdus = mixedPdus();
    SMS_PDU_INFO_T info;
    int64_t decoded = 0;
    for (auto _ : state) {
        for (const auto& pdu : pdus) {
            const bool ok = SMS_DecodePdu(pdu, info);
            decoded += ok;
            benchmark::DoNotOptimize(info.text.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pdus.size()));
    state.counters["decoded"] = benchmark::Counter(static_cast<double>(decoded) / static_cast<double>(state.iterations()));
    if (decoded != static_cast<int64_t>(state.iterations() * pdus.size())) state.SkipWithError("a PDU was not decoded");
}

void BM_DecodeLibgammu(benchmark::State& state) {
    if (const std::string fault = disagreement(); !fault.empty()) return state.SkipWithError(fault.c_str());
    const auto& pdus = mixedPdus();
    GSM_Debug_Info* debug = quietGammu();
    std::vector<unsigned char> octets;
    GSM_SMSMessage sms;
    int64_t decoded = 0;
    for (auto _ : state) {
        for (const auto& pdu : pdus) {
            const bool ok = decodeLibgammu(debug, pdu, octets, sms);
            decoded += ok;
            benchmark::DoNotOptimize(sms.Text);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pdus.size()));
    state.counters["decoded"] = benchmark::Counter(static_cast<double>(decoded) / static_cast<double>(state.iterations()));
    if (decoded != static_cast<int64_t>(state.iterations() * pdus.size())) state.SkipWithError("a PDU was not decoded");
}

BENCHMARK(BM_DecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLibgammu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
