#pragma once
// One use of the WAP stack by an MMS operation: the stack initialised (and
// closed at the end), the handset's User-Agent and Profile headers, the WAP
// proxy of the host's settings, and a PDU posted with its answer collected.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mms/WapcoreBinding.h"
#include "pem/PemMms.h"

namespace pem::mms {

inline constexpr const char* kMmsContentType = "application/vnd.wap.mms-message";
inline constexpr const char* kUserAgent = "KIV-T631/1.0/WAP2.0 Profile/MIDP-2.0 Configuration/CLDC-1.1";
inline constexpr const char* kUserAgentProfile = "http://www.example.com/uaprof/KIV-T631.xml";

// The WAP proxy to go through: none when host is empty.
struct WapProxy {
    std::string host;
    int32_t port = 0;
};
// The proxy of the host's settings; the port is the decimal value of
// sWAPPort (0 when it does not read as a number).
WapProxy proxyOf(const MMSSetting* settings);

class WapSession {
public:
    // Initialises the stack (version 2); ready() is false when that failed.
    explicit WapSession(WapcoreBinding& wap);
    ~WapSession();
    WapSession(const WapSession&) = delete;
    WapSession& operator=(const WapSession&) = delete;

    bool ready() const { return ready_; }
    // Writes the User-Agent and Profile headers.
    void writeHandsetHeaders();
    void setProxy(const WapProxy& proxy);

    struct Answer {
        bool opened = false; // false: no HTTP context (bad URL)
        int32_t last = -1;   // the last read: 0 the whole answer, -1 failure
        int32_t status = 0;  // HTTP status, 0 when none arrived
        std::vector<uint8_t> body; // at most the cap given
        bool accepted() const { return last == 0 && status >= 200 && status <= 299; }
    };
    // Posts the PDU to url and reads the answer to its end, keeping at most
    // cap octets; polls again at once while octets arrive and pauses
    // idleWaitMs when none came.
    Answer post(const std::string& url, const uint8_t* pdu, int32_t length, size_t cap, int idleWaitMs);

private:
    WapcoreBinding& wap_;
    bool ready_ = false;
};

} // namespace pem::mms
