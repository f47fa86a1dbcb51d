#pragma once
// The phonebook page of the main window (form 14): one stack holding the phonebook's
// sub-pages (classic page, contact editor, portrait chooser, list mode, capacity).
// Every phonebook page that wants to show another asks this page, by form id. Only the
// page shown first is built with the module; each other one holds its place in the
// stack with an empty widget and is built when first shown.
#include "OvFormBase.h"

#include <QHash>

class QStackedWidget;

class OvFormPhonebookModule : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormPhonebookModule(QWidget *parent = nullptr);
    ~OvFormPhonebookModule() override;

    // Translates only the sub-page shown; the others translate when next shown.
    void translateFormCtrl() override;

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override {}
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override;

public slots:
    virtual void slotToPhonebookForm();
    virtual void slotToPhonebookListModeForm();
    virtual void slotToCreateContacts();
    virtual void slotToContactsGroupList();
    virtual void slotToPbPhoto();
    virtual void slotToPbCapacity();

public:
    // Shows the form of that id and records it; a form never stacked leaves the shown
    // page as it is.
    virtual void selectPhonebookSubForm(int formId);

    void toSubForm(int formId) { selectPhonebookSubForm(formId); }
    void addStackedWidget();
    void addStackedWidgetSubForm(int formId);
    // Keeps the next place of the stack for that form, built when first shown.
    void addStackedWidgetPlaceholder(int formId);
    void removeSubForm(int formId);

    int currentFormId() const { return m_CurrentFormId; }
    QStackedWidget *stack() const { return m_pStack; }

    // PublicConfig/DisplayClassicPBMode: the classic page (default) or the list mode.
    static bool classicModeConfigured();
    // The module page of the registry, or null.
    static OvFormPhonebookModule *instance();

private:
    // Builds the form whose place an empty widget keeps and puts it there.
    void buildPlaceholderForm(int formId);

    QStackedWidget *m_pStack = nullptr;
    int m_CurrentFormId = 0;
    QHash<int, QWidget *> m_Placeholders;
};
