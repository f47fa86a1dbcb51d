#pragma once
// What the window's first paint needs from the system, read on side threads while
// the program starts: the font configuration, and the image-format plugins its
// pictures are read with. The first paint then finds them ready.
#include <QByteArrayList>

#include <thread>

namespace OvStartWarmUp {

// Starts reading the font configuration of the font library the process already has
// loaded, if it has one. Nothing waits for it.
void StartFonts();

// Loads the plugins of these image formats on a thread while it lives; its end waits
// for them. Made after the application object, ended before it.
class ImageFormats {
public:
    explicit ImageFormats(const QByteArrayList &formats);
    ~ImageFormats();
    ImageFormats(const ImageFormats &) = delete;
    ImageFormats &operator=(const ImageFormats &) = delete;

private:
    std::thread m_Thread;
};

} // namespace OvStartWarmUp
