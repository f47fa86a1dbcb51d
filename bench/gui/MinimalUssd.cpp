// The least a Qt program needs to show a USSD answer: PemSdk.so loaded by name, the
// modem opened and started, the SDK's own USSD callback handing the text to a label on
// the GUI thread. The yardstick of the USSD latency benchmark.
//
//   bench_gui_minimal_ussd <SDK library folder> <AT port>
//
// Prints "ready" once the callback is set, then "shown <ns>" (steady clock) each time
// an answer is on the label.
#include "pem/PemDevice.h"
#include "pem/PemVoice.h"

#include <QApplication>
#include <QLabel>

#include <chrono>
#include <cstdio>
#include <dlfcn.h>

namespace {

QLabel *g_Label = nullptr;

void onUssd(u32, u32, char *data, u32)
{
    const QString text = QString::fromUtf8(data);
    QMetaObject::invokeMethod(
        g_Label,
        [text] {
            g_Label->setText(text);
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("shown %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
            std::fflush(stdout);
        },
        Qt::QueuedConnection);
}

template <class F>
F symbol(void *library, const char *name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    QApplication app(argc, argv);
    QLabel label;
    g_Label = &label;
    label.show();

    void *sdk = dlopen((std::string(argv[1]) + "/PemSdk.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!sdk)
        return 1;
    const auto attach = symbol<decltype(&KV_SdkAttach)>(sdk, "KV_SdkAttach");
    const auto open = symbol<decltype(&KV_OpenDevice)>(sdk, "KV_OpenDevice");
    const auto start = symbol<decltype(&KV_StartDevice)>(sdk, "KV_StartDevice");
    const auto setCallback = symbol<decltype(&KV_SetUSSDEventCallback)>(sdk, "KV_SetUSSDEventCallback");
    if (!attach || !open || !start || !setCallback || attach() != PEM_ERROR_SUCCESS ||
        open(argv[2]) != PEM_ERROR_SUCCESS || start() != PEM_ERROR_SUCCESS ||
        setCallback(onUssd) != PEM_ERROR_SUCCESS)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
