#pragma once
// One use of the WAP stack by an MMS operation: the stack initialised (and
// closed at the end), the handset's User-Agent and Profile headers, the WAP
// proxy of the host's settings, and a PDU posted with its answer collected.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mms/MmsDeadline.h"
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
    // Asks the peer to keep each connection open after its answer; the stack
    // keeps it for the session's next request when the answer allows it.
    void askKeepAlive();

    // Why an exchange did not give a whole 2xx answer.
    enum class Failure {
        None,
        NotOpened,   // no HTTP context (a URL the stack cannot take)
        Https,       // an https:// URL or redirect: refused, nothing sent
        Deadline,    // the operation's time ran out
        Transfer,    // the stack failed the request (peer, protocol, cut answer)
        Status,      // the centre answered, but not with 2xx
        TooLong,     // more octets than the answer may hold
        LengthDiffers, // the octets received are not the announced length
    };
    struct Answer {
        bool opened = false; // false: no HTTP context (bad URL)
        int32_t last = -1;   // the last read: 0 the whole answer, -1 failure
        int32_t status = 0;  // HTTP status, 0 when none arrived
        int32_t state = 0;   // the stack's state of the request at its end
        Failure failure = Failure::NotOpened;
        std::vector<uint8_t> body; // at most the cap given
        bool accepted() const { return failure == Failure::None; }
    };
    // Posts the PDU to url and reads the answer to its end, keeping at most
    // cap octets; polls again at once while octets arrive and pauses
    // idleWaitMs when none came; gives up when the deadline passes.
    Answer post(const std::string& url, const uint8_t* pdu, int32_t length, size_t cap, int idleWaitMs,
                const Deadline& deadline);

private:
    WapcoreBinding& wap_;
    bool ready_ = false;
};

// The failure in words, for the logs.
const char* failureText(WapSession::Failure failure);

} // namespace pem::mms
