#pragma once
// The sub-pages a module page stacks belong to the form registry: added once and built
// inside their stack, shown by form id, and taken out of the stack (not deleted) before
// the module page goes.
class OvFormBase;
class QStackedWidget;
class QWidget;

namespace OvSubPages {

// Builds the form as a child of that parent (made one first, so its widgets are styled
// once); a form that made itself a window while built is made a child again.
void buildIn(QWidget *parent, OvFormBase *page);
// The registry's form of that id, built inside the stack and added to it; null when there
// is none.
OvFormBase *add(QStackedWidget *stack, int formId);
// Makes the form of that id the stack's current page; false when it is not stacked.
bool show(QStackedWidget *stack, int formId);
// Takes every page out of the stack without deleting it.
void release(QStackedWidget *stack);

} // namespace OvSubPages
