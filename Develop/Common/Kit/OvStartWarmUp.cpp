// The font library reads its configuration once per process, whoever asks first, and
// may be asked from two threads at once. Image readers may run on any thread; the
// plugin a reader loads belongs to the application's thread from then on.
#include "OvStartWarmUp.h"

#include <QBuffer>
#include <QImageReader>

#include <dlfcn.h>
#include <system_error>

namespace OvStartWarmUp {

void StartFonts()
{
    // Only the library the program was linked with (through Qt's GUI library), never
    // one loaded for this.
    void *library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library)
        return;
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(library, "FcInit"));
    if (!init) {
        dlclose(library);
        return;
    }
    try {
        std::thread([library, init] {
            init();
            dlclose(library);
        }).detach();
    } catch (const std::system_error &) {
        dlclose(library);  // no thread: the first text reads it, as without this
    }
}

ImageFormats::ImageFormats(const QByteArrayList &formats)
{
    try {
        m_Thread = std::thread([formats] {
            for (const QByteArray &format : formats) {
                // An empty device: asking whether it can be read loads the format's plugin.
                QBuffer empty;
                empty.open(QIODevice::ReadOnly);
                QImageReader reader(&empty, format);
                reader.canRead();
            }
        });
    } catch (const std::system_error &) {
        // No thread: the first picture of each format loads its plugin, as without this.
    }
}

ImageFormats::~ImageFormats()
{
    if (m_Thread.joinable())
        m_Thread.join();
}

} // namespace OvStartWarmUp
