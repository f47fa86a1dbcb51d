#pragma once
// What the window's first paint needs from the system, read on the start's worker
// (OvSideThread::Queue) while the program starts: the font configuration, and the
// image-format plugins its pictures are read with. The first paint then finds them
// ready.
#include <QByteArrayList>

namespace OvStartWarmUp {

// Starts the read of the configuration of the font library the process already has
// loaded (if it has one) on the start's worker. It needs nothing of Qt: called at the
// top of main, it runs while the application object connects to the display.
void StartFonts();

// Starts the load of the plugins of these image formats on the start's worker (and
// the font read, if StartFonts did not). Call it once the application object exists
// and the plugin folders are known.
void Start(const QByteArrayList &imageFormats);

// Waits until both reads are done (doing here what the worker has not begun); later calls return at once. Called before the
// first text or picture is made, and before the application object goes.
void Finish();

} // namespace OvStartWarmUp
