#pragma once
// The windows the main service shows and closes. The service knows no forms: the
// program installs the form layer's operations at start-up; without them this is one
// simple window with the device's state.
namespace OvMainUi {

// The operations the form layer supplies; an empty member keeps the simple window's.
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

} // namespace OvMainUi
