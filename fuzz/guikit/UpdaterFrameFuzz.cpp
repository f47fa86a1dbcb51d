// Feeds arbitrary bytes to the updater link's frame reader: it never reads past the
// bytes, and the frames it takes are exactly the bytes it says it consumed.
#include "OvUpdaterFrame.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const OvUpdaterFrame::Decoded decoded = OvUpdaterFrame::Decode(bytes);
    if (decoded.consumed < 0 || decoded.consumed > bytes.size())
        __builtin_trap();
    QByteArray again;
    for (const QString &message : decoded.messages)
        again += OvUpdaterFrame::Encode(message);
    if (again != bytes.left(decoded.consumed))
        __builtin_trap();
    return 0;
}
