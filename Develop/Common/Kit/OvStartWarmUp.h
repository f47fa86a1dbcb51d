#pragma once
// What the window's first paint needs from the system, read on side threads while
// the program starts: the font configuration, and the image-format plugins its
// pictures are read with. The first paint then finds them ready.
#include <QByteArrayList>

namespace OvStartWarmUp {

// Starts both reads, each on a thread of its own: the configuration of the font
// library the process already has loaded (if it has one), and the plugins of these
// image formats. Call it once the application object exists and the plugin folders
// are known.
void Start(const QByteArrayList &imageFormats);

// Waits until both reads are done; later calls return at once. Called before the
// first text or picture is made, and before the application object goes.
void Finish();

} // namespace OvStartWarmUp
