/*
 * Fills the table of hooks through which the main service opens, hides and closes windows. Hooks
 * that need a window go through builtForm, which waits for the warm-up, fetches the form from the
 * form manager and initialises it; hiding and closing skip that path. TellAlreadyRunning uses no
 * hook and does its own preparation before the notice.
 */
#include "OvFormMainUi.h"

#include "OvFormBase.h"
#include "OvFormMessageBox.h"
#include "OvLanguageTool.h"
#include "OvMainUi.h"
#include "OvStartWarmUp.h"
#include "OvTopFormManager.h"

namespace {

OvFormBase *builtForm(FormId id)
{
    // The fonts and pictures the start read beside are ready before a window uses them.
    OvStartWarmUp::Finish();
    OvFormBase *form = GetFormManager()->GetOvForm(id);
    if (form)
        form->initFormUi();
    return form;
}

void showStartUpForm()
{
    if (OvFormBase *form = builtForm(OvForms::Welcome)) {
        form->centerWindow();
        form->show();
    }
}

void hideStartUpForm()
{
    // Asks for the cached form instead of going through builtForm, so hiding neither waits for the
    // warm-up nor runs initFormUi.
    if (OvFormBase *form = GetFormManager()->GetCachedForm(OvForms::Welcome))
        form->hide();
}

void showMainWindow(bool minimized)
{
    OvFormBase *form = builtForm(OvForms::Main);
    if (!form)
        return;
    form->centerWindow();
    if (minimized)
        form->showMinimized();
    else
        form->show();
}

void closeAllForms()
{
    GetFormManager()->DoFormClose();
}

} // namespace

namespace OvFormMainUi {

void Install()
{
    OvMainUi::Hooks hooks;
    hooks.initFormName = &OvTopFormManager::InitFormName;
    hooks.showStartUpForm = &showStartUpForm;
    hooks.hideStartUpForm = &hideStartUpForm;
    // showMainWindow goes through builtForm too, so initFormUi is called once by each of the two
    // hooks.
    hooks.buildMainWindow = [] { builtForm(OvForms::Main); };
    hooks.showMainWindow = &showMainWindow;
    hooks.closeAllForms = &closeAllForms;
    OvMainUi::InstallHooks(hooks);
}

void TellAlreadyRunning()
{
    constexpr int kNoticeMs = 30000;
    OvStartWarmUp::Finish();
    OvTopFormManager::InitFormName();  // the start stopped before the forms got their names
    const OvLanguageTool *language = OvLanguageTool::GetInstance();
    // A null language tool and an empty wording both end in the English text below.
    QString text = language ? language->GetWording(QStringLiteral("Warning_AlreadyRunning_Str")) : QString();
    if (text.isEmpty())
        text = QStringLiteral("The program is already running.");
    OvFormMessageBox::WarningWithTimeOut(text, OvMsgBoxOk, OvMsgBoxWordingForm, kNoticeMs);
}

} // namespace OvFormMainUi
