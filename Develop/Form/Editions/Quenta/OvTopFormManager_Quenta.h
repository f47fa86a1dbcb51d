#pragma once
// The Quenta layer of the form registry, over the R19K layer: the ids this edition
// replaces get its class, every other id goes on to the R19K layer.
#include "OvTopFormManager_R19K.h"

class OvTopFormManager_Quenta : public OvTopFormManager_R19K {
    Q_OBJECT
public:
    explicit OvTopFormManager_Quenta(QObject *parent = nullptr);

    OvFormBase *CreateForm(FormId id) override;

    static OvTopFormManager_Quenta FormMnger;
};
