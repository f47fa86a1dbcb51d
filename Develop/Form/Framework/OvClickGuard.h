#pragma once
// A click aimed at a dialog must not reach the window behind it when the dialog closes
// under the pointer. After a dialog closed by itself (a notice's time ran out), every
// click inside the rectangle it covered is dropped for a moment; after one closed by
// the user's click, only the second click of a double click there.
#include <QRect>

namespace OvClickGuard {

// How long the dialog's place stays guarded after it closed.
inline constexpr int kGuardMs = 600;

// Guards the screen rectangle for `ms` from now (a later call replaces the area).
void afterClose(const QRect &screenRect, int ms = kGuardMs);
// Guards it against the second click of a double click only, for the double-click time.
void afterClickClose(const QRect &screenRect);

} // namespace OvClickGuard
