#pragma once
// The sub-pages a module page stacks belong to the form registry: built and added once,
// shown by form id, and taken out of the stack (not deleted) before the module page goes.
class OvFormBase;
class QStackedWidget;

namespace OvSubPages {

// The registry's form of that id, built and added to the stack; null when there is none.
OvFormBase *add(QStackedWidget *stack, int formId);
// Makes the form of that id the stack's current page; false when it is not stacked.
bool show(QStackedWidget *stack, int formId);
// Takes every page out of the stack without deleting it.
void release(QStackedWidget *stack);

} // namespace OvSubPages
