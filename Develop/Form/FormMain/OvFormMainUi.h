#pragma once
// Hands the main service the form layer's windows: the form registry's names, the
// welcome form while the program starts and the main window.
namespace OvFormMainUi {

void Install();

} // namespace OvFormMainUi
