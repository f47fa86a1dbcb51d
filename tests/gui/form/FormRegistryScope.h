#pragma once
// The form registry of one test: empty at the start with its name table filled, message
// boxes a hundred times faster; emptied and back to normal speed at the end.
#include "OvFormMessageBox.h"
#include "OvTopFormManager.h"

namespace ovtest {

class FormRegistryScope {
public:
    FormRegistryScope()
    {
        OvTopFormManager::GetInstance()->resetForTests();
        OvTopFormManager::InitFormName();
        OvFormMessageBox::SetTimeScale(0.01);
    }
    ~FormRegistryScope()
    {
        OvTopFormManager::GetInstance()->resetForTests();
        OvFormMessageBox::SetTimeScale(1.0);
    }
    FormRegistryScope(const FormRegistryScope &) = delete;
    FormRegistryScope &operator=(const FormRegistryScope &) = delete;
};

} // namespace ovtest
