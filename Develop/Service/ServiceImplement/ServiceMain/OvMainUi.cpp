// The form layer's operations, as installed; none until they are.
#include "OvMainUi.h"

namespace {

OvMainUi::Hooks g_Hooks;

} // namespace

namespace OvMainUi {

void InstallHooks(const Hooks &hooks)
{
    g_Hooks = hooks;
}

void InitFormName()
{
    if (g_Hooks.initFormName)
        g_Hooks.initFormName();
}

void ShowStartUpForm()
{
    if (g_Hooks.showStartUpForm)
        g_Hooks.showStartUpForm();
}

void HideStartUpForm()
{
    if (g_Hooks.hideStartUpForm)
        g_Hooks.hideStartUpForm();
}

void BuildMainWindow()
{
    if (g_Hooks.buildMainWindow)
        g_Hooks.buildMainWindow();
}

void ShowMainWindow(bool minimized)
{
    if (g_Hooks.showMainWindow)
        g_Hooks.showMainWindow(minimized);
}

void CloseAllForms()
{
    if (g_Hooks.closeAllForms)
        g_Hooks.closeAllForms();
}

} // namespace OvMainUi
