#pragma once
// The windows the main service shows and closes. The service knows no widgets: the
// form side installs its operations at start-up (the form framework's, or the simple
// window of OvPlaceholderMainUi.cpp in programs without it); without them nothing shows.
#include <functional>

class QObject;

namespace OvMainUi {

// The operations the form layer supplies; an empty member does nothing.
struct Hooks {
    void (*initFormName)() = nullptr;
    void (*showStartUpForm)() = nullptr;
    void (*hideStartUpForm)() = nullptr;
    void (*buildMainWindow)() = nullptr;
    void (*showMainWindow)(bool minimized) = nullptr;
    void (*closeAllForms)() = nullptr;
};
void InstallHooks(const Hooks &hooks);

// Fills the table of form names; runs before any window is made.
void InitFormName();
// The start-up form, centred and shown; hidden again by HideStartUpForm.
void ShowStartUpForm();
void HideStartUpForm();
// Builds the main window without showing it.
void BuildMainWindow();
// Builds, centres and shows the main window (minimized when asked).
void ShowMainWindow(bool minimized);
// Closes every window that was made.
void CloseAllForms();
// Whether the form side installed a main window to show.
bool ShowsWindows();
// Runs the work once the first window of the program has painted (just after that
// paint), or after waitMs when none paints by then (a start to the tray or minimized).
// Dropped when the context goes first.
void RunAfterFirstPaint(QObject *context, std::function<void()> work, int waitMs = 1000);
// The start is about to show a window: until the program's first paint,
// RunAfterFirstPaintOrNow holds its work for it (or for waitMs when none comes).
void ExpectFirstPaint(int waitMs = 1000);
// Work that no window needs before the program's first paint: held until just after
// it while a start expects one (ExpectFirstPaint), run at once otherwise.
void RunAfterFirstPaintOrNow(QObject *context, std::function<void()> work);

} // namespace OvMainUi
