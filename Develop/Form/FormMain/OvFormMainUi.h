#pragma once
// Hands the main service the form layer's windows: the form registry's names, the
// welcome form while the program starts and the main window.
namespace OvFormMainUi {

void Install();
// A second start tells the user that the program runs already (the box closes by
// itself after a while, so a start nobody watches does not stay behind).
void TellAlreadyRunning();

} // namespace OvFormMainUi
