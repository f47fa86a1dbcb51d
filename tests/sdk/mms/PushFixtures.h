#pragma once
// WAP push SMS for the MMS tests: WSP push PDUs and MMS notifications built
// from the encapsulation tables, carried in SMS-DELIVER PDUs that
// python3-gammu encodes (gammu_push.py).
#include "MmsTestParts.h"
#include "RunTool.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace mmstest {

inline std::string hex(const pem::mms::Octets& data)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : data) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// "application/vnd.wap.mms-message" as its well-known code.
inline const pem::mms::Octets kMmsTypeCode = octets({0xBE});

// A WSP Push PDU: transaction id, PDU type 0x06, headers (content type
// first, then X-Wap-Application-Id mms.ua), the body.
inline pem::mms::Octets wspPush(const pem::mms::Octets& contentType, const pem::mms::Octets& body,
                                uint8_t pduType = 0x06)
{
    pem::mms::Octets headers = join({contentType, octets({0xAF, 0x84})});
    pem::mms::Octets length;
    uintvar(length, static_cast<uint32_t>(headers.size()));
    return join({octets({0x01, pduType}), length, headers, body});
}

struct Notification {
    std::string transactionId = "T-0001";
    std::string from = "+4930123456";
    std::string subject = "Holiday";
    std::string location = "http://mmsc.example/m/0001";
    uint32_t size = 2048;
};

// An m-notification-ind; empty fields are left out.
inline pem::mms::Octets notificationInd(const Notification& n)
{
    pem::mms::Octets out = octets({0x8C, 0x82});
    if (!n.transactionId.empty())
        out = join({out, octets({0x98}), octets(n.transactionId), octets({0})});
    out = join({out, octets({0x8D, 0x92})});
    if (!n.from.empty()) {
        const pem::mms::Octets address = join({octets({0x80}), octets(n.from + "/TYPE=PLMN"), octets({0})});
        out = join({out, octets({0x89, static_cast<int>(address.size())}), address});
    }
    out = join({out, octets({0x8A, 0x80})});
    pem::mms::Octets size;
    longInteger(size, n.size);
    out = join({out, octets({0x8E}), size, octets({0x88, 0x05, 0x81, 0x03, 0x02, 0xA3, 0x00})});
    if (!n.subject.empty())
        out = join({out, octets({0x96}), octets(n.subject), octets({0})});
    if (!n.location.empty())
        out = join({out, octets({0x83}), octets(n.location), octets({0})});
    return out;
}

// An m-delivery-ind with the given status.
inline pem::mms::Octets deliveryInd(uint8_t status)
{
    return join({octets({0x8C, 0x86, 0x8D, 0x92, 0x8B}), octets("msg-77"), octets({0, 0x97}),
                 octets("+4930777/TYPE=PLMN"), octets({0, 0x85, 0x04, 0x5B, 0x2E, 0x8F, 0x00, 0x95, status})});
}

// User data headers: the WAP push ports alone, or with a concatenation element.
inline pem::mms::Octets portsHeader()
{
    return octets({0x06, 0x05, 0x04, 0x0B, 0x84, 0x23, 0xF0});
}
inline pem::mms::Octets concatHeader(uint8_t reference, uint8_t total, uint8_t sequence)
{
    return octets({0x0B, 0x05, 0x04, 0x0B, 0x84, 0x23, 0xF0, 0x00, 0x03, reference, total, sequence});
}

// The SMS-DELIVER PDUs (hex text) gammu encodes for each header and data.
inline std::vector<std::string> pushSms(const std::string& folder,
                                        const std::vector<std::pair<pem::mms::Octets, pem::mms::Octets>>& parts)
{
    const std::string in = folder + "/gammu-in.txt", out = folder + "/gammu-out.txt";
    {
        std::ofstream f(in);
        for (const auto& [udh, data] : parts)
            f << hex(udh) << '\t' << hex(data) << '\n';
    }
    std::vector<std::string> pdus;
    if (runTool({"/usr/bin/python3", PEM_GAMMU_PUSH_SCRIPT, in, out}) != 0)
        return pdus;
    std::ifstream f(out);
    for (std::string line; std::getline(f, line);)
        pdus.push_back(line);
    return pdus;
}

// A push split into SMS of at most chunk octets of data, each with a
// concatenation header of the reference.
inline std::vector<std::pair<pem::mms::Octets, pem::mms::Octets>> splitPush(const pem::mms::Octets& push,
                                                                             size_t chunk, uint8_t reference)
{
    std::vector<std::pair<pem::mms::Octets, pem::mms::Octets>> parts;
    const size_t total = (push.size() + chunk - 1) / chunk;
    for (size_t i = 0; i < total; ++i) {
        const auto begin = push.begin() + static_cast<long>(i * chunk);
        const auto end = push.begin() + static_cast<long>(std::min(push.size(), (i + 1) * chunk));
        parts.emplace_back(concatHeader(reference, static_cast<uint8_t>(total), static_cast<uint8_t>(i + 1)),
                           pem::mms::Octets(begin, end));
    }
    return parts;
}

} // namespace mmstest
