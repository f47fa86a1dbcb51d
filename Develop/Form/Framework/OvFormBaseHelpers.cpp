// The widget helpers and read-bean getters of every form: small, null-safe, no state.
#include "OvFormBase.h"

#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceStkBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceUpdateBeanForUiRead.h"
#include "OvServiceUssdBeanForUiRead.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvServiceWifiConnectBeanForUiRead.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>

namespace {

// Each read-bean getter below goes through this one template, which asks OvServiceManager for the
// bean of a module id and casts it to the type the getter names. Id and type are paired by hand in
// each getter, and the compiler cannot check that they belong together.
template <class Bean>
Bean *baseHelpersReadBean(ServiceModuleId id)
{
    // The cast gives null both when the manager returns null and when the bean is of another
    // class, so a wrong pairing shows up only at run time, as a null bean. It needs the complete
    // class, hence the bean headers included above.
    return qobject_cast<Bean *>(OvServiceManager::GetReadBean(id));
}

} // namespace

// The getters keep no copy of the pointer: each call asks the manager again. Callers have to test
// the result for null.
OvServiceMainBeanForUiRead *OvFormBase::getMainReadBean() { return baseHelpersReadBean<OvServiceMainBeanForUiRead>(ServiceMain); }
OvServiceNetworkBeanForUiRead *OvFormBase::getNetworkReadBean() { return baseHelpersReadBean<OvServiceNetworkBeanForUiRead>(ServiceNetwork); }
OvServiceSimCardBeanForUiRead *OvFormBase::getSimCardReadBean() { return baseHelpersReadBean<OvServiceSimCardBeanForUiRead>(ServiceSimCard); }
OvServiceNetCardBeanForUiRead *OvFormBase::getNetCardReadBean() { return baseHelpersReadBean<OvServiceNetCardBeanForUiRead>(ServiceNetCard); }
OvServiceConnectBeanForUiRead *OvFormBase::getConnectReadBean() { return baseHelpersReadBean<OvServiceConnectBeanForUiRead>(ServiceConnect); }
OvServiceSmsBeanForUiRead *OvFormBase::getSmsReadBean() { return baseHelpersReadBean<OvServiceSmsBeanForUiRead>(ServiceSms); }
OvServicePhoneBookBeanForUiRead *OvFormBase::getPhoneBookReadBean() { return baseHelpersReadBean<OvServicePhoneBookBeanForUiRead>(ServicePhoneBook); }
OvServiceUssdBeanForUiRead *OvFormBase::getUssdReadBean() { return baseHelpersReadBean<OvServiceUssdBeanForUiRead>(ServiceUssd); }
OvServiceStkBeanForUiRead *OvFormBase::getStkReadBean() { return baseHelpersReadBean<OvServiceStkBeanForUiRead>(ServiceStk); }
OvServiceVoiceBeanForUiRead *OvFormBase::getVoiceReadBean() { return baseHelpersReadBean<OvServiceVoiceBeanForUiRead>(ServiceVoice); }
OvServiceSystemSettingBeanForUiRead *OvFormBase::getSystemSettingReadBean() { return baseHelpersReadBean<OvServiceSystemSettingBeanForUiRead>(ServiceSystemSetting); }
OvServiceUpdateBeanForUiRead *OvFormBase::getUpdateReadBean() { return baseHelpersReadBean<OvServiceUpdateBeanForUiRead>(ServiceUpdate); }
OvServiceWifiConnectBeanForUiRead *OvFormBase::getWifiReadBean() { return baseHelpersReadBean<OvServiceWifiConnectBeanForUiRead>(ServiceWifiConnect); }

// Text by the widget's class, in this order; other classes are left alone.
void OvFormBase::setFormChildText(QWidget *widget, const QString &text)
{
    // None of these five classes derives from another, so at most one branch can match; their
    // subclasses match too. A null widget fails every cast and falls through. A group box is the
    // odd one out, as its caption is a title.
    if (auto *button = qobject_cast<QPushButton *>(widget))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *box = qobject_cast<QCheckBox *>(widget))
        box->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
    else if (auto *radio = qobject_cast<QRadioButton *>(widget))
        radio->setText(text);
}

void OvFormBase::setFormChildToolTip(QWidget *widget, const QString &text) { setWidgetToolTip(widget, text); }

// Taking the abstract button lets push, check, radio and tool buttons all share this helper.
void OvFormBase::SetButtonText(QAbstractButton *button, const QString &text) { if (button) button->setText(text); }
void OvFormBase::SetCheckBoxText(QCheckBox *box, const QString &text) { if (box) box->setText(text); }
void OvFormBase::SetLabelText(QLabel *label, const QString &text) { if (label) label->setText(text); }
// Emits textChanged but not textEdited, so slots that listen for typing alone stay quiet.
void OvFormBase::setLineEditText(QLineEdit *edit, const QString &text) { if (edit) edit->setText(text); }
// QTextEdit guesses the format here: text that looks like HTML is rendered, so "<b>a</b>" reads
// back through getTextEditText as "a".
void OvFormBase::setTextEditText(QTextEdit *edit, const QString &text) { if (edit) edit->setText(text); }
void OvFormBase::setActionText(QAction *action, const QString &text) { if (action) action->setText(text); }
void OvFormBase::SetButtonToolTip(QAbstractButton *button, const QString &text) { if (button) button->setToolTip(text); }
void OvFormBase::SetLabelToolTip(QLabel *label, const QString &text) { if (label) label->setToolTip(text); }
void OvFormBase::setWidgetToolTip(QWidget *widget, const QString &text) { if (widget) widget->setToolTip(text); }
void OvFormBase::SetLabelPixmap(QLabel *label, const QPixmap &pixmap) { if (label) label->setPixmap(pixmap); }
void OvFormBase::clearLabel(QLabel *label) { if (label) label->clear(); }
// Has an effect only on a checkable button. A real change of state emits toggled, not clicked.
void OvFormBase::SetButtonChecked(QAbstractButton *button, bool checked) { if (button) button->setChecked(checked); }
void OvFormBase::setCheckBoxState(QCheckBox *box, bool checked) { if (box) box->setChecked(checked); }
// A missing button reads as unchecked; the caller cannot tell the two apart.
bool OvFormBase::getButtonChecked(QAbstractButton *button) { return button && button->isChecked(); }
bool OvFormBase::getCheckBoxState(QCheckBox *box) { return box && box->isChecked(); }
bool OvFormBase::getRadioButtonCheckedState(QRadioButton *button) { return button && button->isChecked(); }
void OvFormBase::SetCtrlVisible(QWidget *widget, bool visible) { if (widget) widget->setVisible(visible); }

void OvFormBase::bringIntoView(QWidget *widget)
{
    // The timer below uses the widget as its context and the lambda dereferences it, so null has
    // to stop here.
    if (!widget)
        return;
    // The zero delay lets the caller return to the event loop first, so that a widget just shown
    // can get its place. With the widget as context, the call is dropped if the widget is
    // destroyed before then, and the captured pointer is never used after its death.
    QTimer::singleShot(0, widget, [widget] {
        for (QWidget *p = widget->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p)) {
                // Only the nearest enclosing scroll area moves; with nested areas the outer ones
                // stay where they are. Without any such ancestor the loop ends and nothing
                // scrolls.
                area->ensureWidgetVisible(widget);
                return;
            }
    });
}
void OvFormBase::setActionVisble(QAction *action, bool visible) { if (action) action->setVisible(visible); }
void OvFormBase::setActionEnable(QAction *action, bool enabled) { if (action) action->setEnabled(enabled); }
void OvFormBase::setTextEditEnabled(QTextEdit *edit, bool enabled) { if (edit) edit->setEnabled(enabled); }
void OvFormBase::SetLineEditClear(QLineEdit *edit) { if (edit) edit->clear(); }
void OvFormBase::clearLineEdit(QLineEdit *edit) { if (edit) edit->clear(); }
void OvFormBase::clearTextEdit(QTextEdit *edit) { if (edit) edit->clear(); }
// Removing the items also resets the current index to -1.
void OvFormBase::clearComboBox(QComboBox *box) { if (box) box->clear(); }
QString OvFormBase::getLineEditText(QLineEdit *edit) { return edit ? edit->text() : QString(); }
QString OvFormBase::getTextEditText(QTextEdit *edit) { return edit ? edit->toPlainText() : QString(); }
void OvFormBase::setLineEditReadOnly(QLineEdit *edit, bool readOnly) { if (edit) edit->setReadOnly(readOnly); }
void OvFormBase::setTextEditReadOnly(QTextEdit *edit, bool readOnly) { if (edit) edit->setReadOnly(readOnly); }
// Qt clamps the index: with 3 items in the box, 10 appends and -1 puts the new ones first. Filling
// an empty box makes its first item current.
void OvFormBase::insertComboBoxItems(QComboBox *box, int index, const QStringList &items) { if (box) box->insertItems(index, items); }
// An index of -1, such as findComboBoxText gives for no match, leaves nothing selected.
void OvFormBase::setComboBoxCurrentIndex(QComboBox *box, int index) { if (box) box->setCurrentIndex(index); }
int OvFormBase::getComboBoxCurrentIndex(QComboBox *box) { return box ? box->currentIndex() : -1; }
void OvFormBase::setWidgetStyleSheet(QWidget *widget, const QString &text) { if (widget) widget->setStyleSheet(text); }
void OvFormBase::setWidgetFocusPolicy(QWidget *widget, Qt::FocusPolicy policy) { if (widget) widget->setFocusPolicy(policy); }
void OvFormBase::setWidgetContextMenuPolicy(QWidget *widget, Qt::ContextMenuPolicy policy) { if (widget) widget->setContextMenuPolicy(policy); }
void OvFormBase::setWidgetFocus(QWidget *widget) { if (widget) widget->setFocus(Qt::OtherFocusReason); }

void OvFormBase::setInstallEventFilter(QObject *target, QObject *filter)
{
    // Installing the same filter again moves it to the front and does not make it run twice. The
    // target does not take ownership of the filter.
    if (target && filter)
        target->installEventFilter(filter);
}

// Exact, case-sensitive match of the displayed text.
int OvFormBase::findComboBoxText(QComboBox *box, const QString &text)
{
    // With the items "Auto" and "auto", searching for "auto" gives 1. Of several equal items the
    // first wins; -1 means either no match or no box.
    return box ? box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
}
