#pragma once
// A window at rest gives its back buffer back. Once the window has painted nothing for
// a while, its backing store is cut to a single pixel (the main window's 1000 × 580
// pixels are 2.2 MiB) and the heap is trimmed. The next paint draws the whole window
// into a new buffer: an update of any of its widgets, or the window uncovered or shown
// again. What the user sees does not change; the first paint after a rest costs one
// full repaint of the window.
#include <chrono>

class QWidget;

namespace OvRestBackBuffer {

// How long the window stays unpainted before its buffer goes.
inline constexpr std::chrono::milliseconds kQuiet{10000};

// Watches a top-level window for as long as it lives, across its native windows (the
// main window's is made anew when a web view joins it). A second call changes nothing.
void Watch(QWidget *window, std::chrono::milliseconds quiet = kQuiet);

// Whether the window's back buffer is let go now.
bool IsReleased(const QWidget *window);

} // namespace OvRestBackBuffer
