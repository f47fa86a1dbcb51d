#pragma once
// The portrait chooser (form 11): a page of the phonebook module with two sub-pages,
// the default portraits (form 12) and the crop of a picture of the user's own (form
// 13); each hands its portrait to the contact editor. This page stores nothing.
#include "OvFormBase.h"

class QStackedWidget;

class OvFormPbPhoto : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormPbPhoto(QWidget *parent = nullptr);
    ~OvFormPbPhoto() override;

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;

public slots:
    virtual void slotDefaultRadioButtonClicked() {}
    virtual void slotOptionRadioButtonClicked() {}
    virtual void slotToPbPhotoDefaultForm();
    virtual void slotToPbPhotoOptionForm();
    void translateFormCtrl() override;

public:
    // Each opening from the contact editor: the default portraits again, and the crop
    // page back to its placeholder picture.
    Q_INVOKABLE void InitForm();
    void selectPhonebookSubForm(int nameId);
    void translateCurrentSubForm(int formId);
    int currentSubForm() const { return m_CurrentSubForm; }

protected:
    QRadioButton *m_pRadioDefault = nullptr;
    QRadioButton *m_pRadioOption = nullptr;
    QStackedWidget *m_pStack = nullptr;
    int m_CurrentSubForm = OvForms::PbPhotoDefault;
};
