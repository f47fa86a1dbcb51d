#pragma once
// The one place where forms come into being: each form id gets one form object, made
// on its first request and kept until the program ends. Also the table of object names
// (FormNameId to name) that picks each form's .ui file and wording ids. Creation is
// virtual: the registry in use is the one GetFormManager() returns, whose subclasses
// may build their own classes for some ids.
#include "OvFormId.h"

#include <QHash>
#include <QPointer>
#include <QObject>
#include <QString>

class OvFormBase;

class OvTopFormManager : public QObject {
    Q_OBJECT
public:
    explicit OvTopFormManager(QObject *parent = nullptr);
    ~OvTopFormManager() override;

    static OvTopFormManager *GetInstance();
    static void InitFormName();
    static QString GetFormObjName(FormNameId id);

    OvFormBase *GetOvForm(FormId id);
    // The form of the id if it was made already; never creates one.
    OvFormBase *GetCachedForm(FormId id) const { return m_hashForm.value(id, nullptr); }
    OvFormBase *GetDeletableForm(FormId id);
    void DeleteForm(OvFormBase *form);
    bool QueryFormShouldClose();
    void DoFormClose();

    virtual OvFormBase *CreateForm(FormId id);
    virtual void CreateFormNameHash();

    // Tests: forgets the cached forms (and deletes them) and the name table.
    void resetForTests();

private:
    QHash<FormId, OvFormBase *> m_hashForm;
    // The cached forms in the order they were made (for resetForTests).
    QList<QPointer<OvFormBase>> m_madeForms;
    static QHash<FormNameId, QString> m_hashFormName;
};

// The registry object in use; the edition layer supplies it.
OvTopFormManager *GetFormManager();
