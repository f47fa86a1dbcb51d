#pragma once
// Work handed from one thread to another through Qt's own queues: a posted event or
// a queued call to an object's thread. The queue orders everything the poster did
// before the taker's handling, but its locks live in Qt's code, where ThreadSanitizer
// (in the sanitizer build) cannot see them: it would take the event the taker reads
// for one still being written. So in that build a post is made holding a lock that
// every event delivery also takes first thing, before any filter or receiver sees the
// event. In other builds these are the plain calls. (Work for a side thread goes
// through a queue of our own, OvSideWork, not a Qt thread pool: the pool's queue
// allocates and frees its pages under its own lock, which no mark of ours can pair.)
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#define OV_HAND_OVER_TOLD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OV_HAND_OVER_TOLD 1
#endif
#endif

namespace OvHandOver {
#ifdef OV_HAND_OVER_TOLD
// Held while a post is made (the call object Qt builds for it included).
class PostScope {
public:
    PostScope();
    ~PostScope();
    PostScope(const PostScope &) = delete;
    PostScope &operator=(const PostScope &) = delete;
};
#else
class PostScope {
public:
    PostScope() {}
};
#endif

// QCoreApplication::postEvent from any thread.
inline void postEvent(QObject *receiver, QEvent *event, int priority = Qt::NormalEventPriority)
{
    const PostScope posting;
    QCoreApplication::postEvent(receiver, event, priority);
}

// A queued call of function (a slot or a callable) on context's thread, from any thread.
template <class Context, class Function>
bool invokeQueued(Context *context, Function &&function)
{
    const PostScope posting;
    return QMetaObject::invokeMethod(context, std::forward<Function>(function), Qt::QueuedConnection);
}
} // namespace OvHandOver
