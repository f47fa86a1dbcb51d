#include "mms/MmsWait.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace pem::mms {

void mmsWait(int milliseconds)
{
    long second = 1000;
    if (const char* text = ::secure_getenv("PEM_MMS_SECOND_MS")) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && value >= 0 && value <= 1000)
            second = value;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(milliseconds) * second));
}

} // namespace pem::mms
