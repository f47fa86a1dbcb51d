// The exported entry points over one process-wide session.
#include "VtSession.h"

#include <cstring>

namespace {

vtlib::VtSession &session()
{
    // Built on the first call, which the language makes safe across threads; its destructor closes
    // the port at exit.
    static vtlib::VtSession s;
    return s;
}

std::string text(const char *value)
{
    // Null becomes an empty string, and at most VT_MAX_LINE bytes are looked at.
    return value ? std::string(value, strnlen(value, VT_MAX_LINE)) : std::string();
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int H324M_Open(VtMessageHandler handler, VtPortWriter writer, void *context)
{
    session().setHost(handler, writer, context);
    return writer ? 0 : -1;
}

__attribute__((visibility("default"))) int H324M_ListenForCall(const char *port)
{
    // An empty port name succeeds only if a port is already open.
    return session().listen(text(port)) ? 0 : -1;
}

__attribute__((visibility("default"))) int H324M_UpDateVideoDev(void *, int *) { return 0; }

__attribute__((visibility("default"))) int H324M_HideVideoCall(void)
{
    // Returns once the reader thread has ended.
    session().close();
    return 0;
}

__attribute__((visibility("default"))) int H324M_MakeCall(const char *number, const char *port)
{
    return session().makeCall(text(number), text(port)) ? 0 : -1;
}

__attribute__((visibility("default"))) int H324M_AnswerCall(const char *port)
{
    return session().answer(text(port)) ? 0 : -1;
}

__attribute__((visibility("default"))) int H324M_HangUp(void)
{
    // The outcome arrives as VT_MSG_LOCAL_CANCEL, even when no command could go out.
    session().hangUp();
    return 0;
}
}
