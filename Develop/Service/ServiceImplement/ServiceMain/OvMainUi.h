#pragma once
// The windows the main service shows and closes. Until the form framework exists this
// is one simple window with the device's state; the form framework replaces the
// implementation (form registry, welcome form 77, main window 0) and nothing else.
namespace OvMainUi {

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
