// A client process of the multi-client tests: loads PemVousb.so, reads one
// command per line and prints one answer line per command ("<command> <result>
// [outputs]"); callbacks print "ind <what> <values>". With --uid N it drops to
// that user first. Commands:
//   attach | detach | callbacks | nested | open <dev> | close | start | imei [size]
//   initsms | sendsms <pdu> <tpdu length> | initvoice | uninitvoice | callstate
//   dial <number> | hangup | raw <id>  (a bare request id with a 1 s wait)
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

namespace {

std::mutex g_out;
void* g_lib = nullptr;

void say(const std::string& line)
{
    std::lock_guard l(g_out);
    std::cout << line << std::endl;
}

template <class F>
F fn(const char* name)
{
    void* s = dlsym(g_lib, name);
    if (s == nullptr) {
        say(std::string("missing ") + name);
        std::exit(3);
    }
    return reinterpret_cast<F>(s);
}
#define KVM(name) fn<decltype(&::name)>(#name)

void onCallState(u32 s) { say("ind callstate " + std::to_string(s)); }
void onCallEvent(u32 e) { say("ind callevent " + std::to_string(e)); }
void onSms(u32 storage, u32 type, u32 index)
{
    say("ind sms " + std::to_string(storage) + " " + std::to_string(type) + " " + std::to_string(index));
}
// Asks the server from inside the callback: the answer must come.
void onCallStateNested(u32 s)
{
    s32 state = -1;
    const s32 rc = KVM(KVM_GetCallState)(&state);
    say("ind nested " + std::to_string(s) + " " + std::to_string(rc) + " " + std::to_string(state));
}

std::string run(const std::string& line)
{
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    const auto rc = [&](s32 r) { return cmd + " " + std::to_string(r); };
    if (cmd == "attach") return rc(KVM(KVM_SdkAttach)());
    if (cmd == "detach") return rc(KVM(KVM_SdkDetach)());
    if (cmd == "callbacks") {
        const s32 a = KVM(KVM_SetCallStateCallback)(onCallState);
        const s32 b = KVM(KVM_SetCallEventCallback)(onCallEvent);
        const s32 c = KVM(KVM_SetNewSMSCallback)(onSms);
        return rc(a | b | c);
    }
    if (cmd == "nested") return rc(KVM(KVM_SetCallStateCallback)(onCallStateNested));
    if (cmd == "open") {
        std::string dev;
        in >> dev;
        return rc(KVM(KVM_OpenDevice)(dev.c_str()));
    }
    if (cmd == "close") return rc(KVM(KVM_CloseDevice)());
    if (cmd == "start") return rc(KVM(KVM_StartDevice)());
    if (cmd == "imei") {
        int size = 32;
        in >> size;
        char text[64];
        std::memset(text, '#', sizeof text);
        text[sizeof text - 1] = '\0';
        const s32 r = KVM(KVM_GetIMEI)(static_cast<u8>(size), text);
        return rc(r) + " " + text;
    }
    if (cmd == "initsms") return rc(KVM(KVM_InitSmsService)());
    if (cmd == "sendsms") {
        std::string pdu;
        int length = 0;
        in >> pdu >> length;
        return rc(KVM(KVM_SendSMS)(0, length, pdu.c_str()));
    }
    if (cmd == "initvoice") return rc(KVM(KVM_InitVoiceService)());
    if (cmd == "uninitvoice") return rc(KVM(KVM_UninitVoiceService)());
    if (cmd == "callstate") {
        s32 state = -1;
        const s32 r = KVM(KVM_GetCallState)(&state);
        return rc(r) + " " + std::to_string(state);
    }
    if (cmd == "dial") {
        std::string number;
        in >> number;
        return rc(KVM(KVM_StartCall)(number.c_str()));
    }
    if (cmd == "hangup") return rc(KVM(KVM_Hangup)());
    return "unknown " + cmd;
}

} // namespace

int main(int argc, char** argv)
{
    std::string library;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--uid") == 0 && i + 1 < argc) {
            const uid_t uid = static_cast<uid_t>(std::atoi(argv[++i]));
            if (setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) {
                perror("setresuid");
                return 2;
            }
        } else {
            library = argv[i];
        }
    }
    g_lib = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (g_lib == nullptr) {
        std::cerr << dlerror() << std::endl;
        return 2;
    }
    say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "quit") break;
        if (!line.empty()) say(run(line));
    }
    // A well-behaved client ends its side before it leaves (804 when it had none).
    KVM(KVM_SdkDetach)();
    return 0;
}
