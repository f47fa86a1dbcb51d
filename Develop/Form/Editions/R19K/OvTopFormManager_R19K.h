#pragma once
// The R19K layer of the form registry: the form ids this edition replaces get the
// edition's class, every other id goes on to the base registry's table.
#include "OvTopFormManager.h"

class OvTopFormManager_R19K : public OvTopFormManager {
    Q_OBJECT
public:
    explicit OvTopFormManager_R19K(QObject *parent = nullptr);

    OvFormBase *CreateForm(FormId id) override;
    void CreateFormNameHash() override;

    static OvTopFormManager_R19K FormMnger;
};
