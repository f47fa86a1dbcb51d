#pragma once
// The one flag read across services: set by the SMS service while a message is
// being submitted (AT+CMGS), read by the network refresh, which ends its pass
// early so that no network query competes with the message.
#include "pem/PemTypes.h"

PEM_BEGIN_C
// 1 while a message is being submitted, else 0.
u8 IsSmsSending(void);
// Sets the flag (the SMS service: 1 just before AT+CMGS, 0 right after).
void SetSmsSending(u8 sending);
PEM_END_C

#ifdef __cplusplus
#include <mutex>

#include "services/NetworkRefresh.h"

namespace pem::services {

// Holds the flag set for its lifetime, whatever way the send ends, and keeps
// network refresh passes off the modem meanwhile: a pass under way ends
// before its next step, so none of its commands waits behind AT+CMGS (and
// the refresh thread can always be stopped at once).
class SmsSendingScope {
public:
    SmsSendingScope() : noPasses_((SetSmsSending(1), network::holdOffPasses())) {}
    ~SmsSendingScope() { SetSmsSending(0); }
    SmsSendingScope(const SmsSendingScope&) = delete;
    SmsSendingScope& operator=(const SmsSendingScope&) = delete;

private:
    std::unique_lock<std::mutex> noPasses_;
};

} // namespace pem::services
#endif
