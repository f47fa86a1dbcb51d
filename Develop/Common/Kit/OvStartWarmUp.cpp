// The font library reads its configuration once per process, whoever asks first.
// Image readers may run on any thread; the plugin a reader loads belongs to the
// application's thread from then on. Both reads are waited for before the GUI thread
// needs what they read, so nothing of theirs is used while they run.
#include "OvStartWarmUp.h"

#include "OvSideThread.h"

#include <QBuffer>
#include <QImageReader>

#include <dlfcn.h>

namespace {

OvSideThread::Job g_Fonts;
OvSideThread::Job g_Images;

void readFontConfiguration()
{
    // Only the library the program was linked with (through Qt's GUI library), never
    // one loaded for this.
    void *library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library)
        return;
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(library, "FcInit")))
        init();
    dlclose(library);
}

void loadImagePlugins(const QByteArrayList &formats)
{
    for (const QByteArray &format : formats) {
        // An empty device: asking whether it can be read loads the format's plugin.
        // Only that one: left to detect the format, the reader would try the empty
        // device on the plugin of every other format, loading each for good.
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader reader(&empty, format);
        reader.setAutoDetectImageFormat(false);
        reader.canRead();
    }
}

} // namespace

namespace OvStartWarmUp {

// Without a thread, the work is left to its first user.
void StartFonts()
{
    if (!g_Fonts.joinable())
        g_Fonts = OvSideThread::Queue(readFontConfiguration);
}

void Start(const QByteArrayList &imageFormats)
{
    StartFonts();
    if (!g_Images.joinable())
        g_Images = OvSideThread::Queue([imageFormats] { loadImagePlugins(imageFormats); });
}

void Finish()
{
    for (OvSideThread::Job *reader : {&g_Fonts, &g_Images})
        if (reader->joinable())
            reader->join();
}

} // namespace OvStartWarmUp
