// Hand-overs through Qt's queues told to ThreadSanitizer (see the header); nothing
// in other builds.
#include "OvHandOver.h"

#ifdef OV_HAND_OVER_TOLD
#include <mutex>

namespace {
// The stand-in for the queues' own locks: held across each post and taken by each
// delivery, on whichever thread.
std::mutex &postLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

namespace OvHandOver {
PostScope::PostScope()
{
    postLock().lock();
}

PostScope::~PostScope()
{
    postLock().unlock();
}
} // namespace OvHandOver

namespace {
// Called by Qt first thing for every event it delivers, on the delivering thread
// (never inside a post); false lets the delivery go on.
bool takePosts(void **)
{
    std::lock_guard<std::mutex> hold(postLock());
    return false;
}
// Registered while the process loads, before any thread or event.
[[maybe_unused]] const bool g_DeliveriesTakePosts = QInternal::registerCallback(QInternal::EventNotifyCallback, takePosts);
} // namespace
#endif
