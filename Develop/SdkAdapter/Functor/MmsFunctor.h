#pragma once
// The per-device MMS functor: hands out (and empties) its push message list.
#include <mutex>

#include "Interface/ITeleFunctors.h"

class CMmsFunctor : public IMmsFunctor {
public:
    std::vector<KIV_RAX_PUSH_MESSAGE_INFO> GetPushMessage() override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        std::vector<KIV_RAX_PUSH_MESSAGE_INFO> out;
        out.swap(m_PushMessages);
        return out;
    }

private:
    std::mutex m_Lock;
    std::vector<KIV_RAX_PUSH_MESSAGE_INFO> m_PushMessages;
};
