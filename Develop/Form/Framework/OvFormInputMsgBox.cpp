/*
 * Takes one typed text, checks its length and keeps it for the caller. setInputLengthLimit decides
 * whether the line edit or the text edit is in use and stores the limits that slotAccept tests
 * against. Both slots close the dialog and then empty it through cleanBox, while an accepted text
 * outlives that in m_InputString, to be read after the close. The form has to be built before hint
 * and limits are set, because initFormCtrl runs cleanBox and would wipe them.
 */
#include "OvFormInputMsgBox.h"

#include "OvFormMessageBox.h"
#include "OvLanguageTool.h"
#include "OvTopFormManager.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

OvFormInputMsgBox::OvFormInputMsgBox(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(OvForms::kInputMsgBoxNameId));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
}

void OvFormInputMsgBox::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormInputMsgBox"),
                       QStringLiteral("OvFormInputMsgBox::GenerateFormCtrl load ui file failed"));
}

void OvFormInputMsgBox::bindFormCtrlToWidget()
{
    m_pButtonOK = child<QPushButton>("pushButtonOK");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonClose = child<QPushButton>("pushButtonClose");
    m_pTextEditInput = child<QTextEdit>("textEditInputString");
    m_pLineEditInput = child<QLineEdit>("lineEditInputString");
    m_pLabelHint = child<QLabel>("labelHint");
    // The hint quotes the SIM's prompt: never markup.
    if (m_pLabelHint)
        m_pLabelHint->setTextFormat(Qt::PlainText);
    m_pLabelInputLimit = child<QLabel>("labelInputLimit");
}

// Return in the line edit accepts like OK; the text edit has no such connection, so a long text is
// accepted through the button alone.
void OvFormInputMsgBox::bindCtrlSlot()
{
    if (m_pButtonClose)
        connect(m_pButtonClose, &QPushButton::clicked, this, &OvFormInputMsgBox::slotReject);
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, &OvFormInputMsgBox::slotReject);
    if (m_pButtonOK)
        connect(m_pButtonOK, &QPushButton::clicked, this, &OvFormInputMsgBox::slotAccept);
    if (m_pLineEditInput)
        connect(m_pLineEditInput, &QLineEdit::returnPressed, this, &OvFormInputMsgBox::slotAccept);
}

void OvFormInputMsgBox::translateFormCtrl()
{
    SetButtonText(m_pButtonOK, GetWording(QStringLiteral("InputMsgBoxForm_PushButtonOK_Str")));
    SetButtonText(m_pButtonCancel, GetWording(QStringLiteral("InputMsgBoxForm_PushButtonCancel_Str")));
}

void OvFormInputMsgBox::setHintText(const QString &text)
{
    SetLabelText(m_pLabelHint, text);
}

void OvFormInputMsgBox::setInputLengthLimit(int min, int max)
{
    // "Enter 1 to 1 characters" reads oddly: a fixed length is said once.
    if (min == max)
        SetLabelText(m_pLabelInputLimit, OvLanguageTool::GetInstance()->GetCountWording(
                                             QStringLiteral("InputMsgBoxForm_InputLengthExact_Str"), max));
    else
        SetLabelText(m_pLabelInputLimit, GetWording(QStringLiteral("InputMsgBoxForm_InputLengthLimit_Str"))
                                             .replace(QStringLiteral("%1"), QString::number(min))
                                             .replace(QStringLiteral("%2"), QString::number(max)));
    m_MinLength = min;
    m_MaxLength = max;
    // A short entry gets one line that takes no more than it allows; a long text the
    // large box.
    m_OneLine = m_pLineEditInput && max > 0 && max <= kOneLineMaxLength;
    // 32767 is QLineEdit's own default length. With limits 4 and 8 the line takes at most 8
    // characters; with 1 and 160 it is hidden, its limit is lifted and the text edit takes over.
    if (m_pLineEditInput) {
        m_pLineEditInput->setMaxLength(m_OneLine ? max : 32767);
        m_pLineEditInput->setVisible(m_OneLine);
    }
    SetCtrlVisible(m_pTextEditInput, !m_OneLine);
    if (m_OneLine)
        m_pLineEditInput->setFocus();
    // The dialog takes the height its fields need now.
    for (QWidget *w : {uiRootWidget(), static_cast<QWidget *>(this)})
        if (w && w->layout())
            w->layout()->activate();
    // The width stays; just the height follows the field now visible, which is why the layouts are
    // activated first.
    resize(width(), minimumSizeHint().height());
}

// Zero limits let nothing but an empty text pass slotAccept, so each use sets its limits anew.
// m_InputString is left alone on purpose: slotAccept calls this right after storing it.
void OvFormInputMsgBox::cleanBox()
{
    clearLabel(m_pLabelHint);
    clearLabel(m_pLabelInputLimit);
    clearTextEdit(m_pTextEditInput);
    clearLineEdit(m_pLineEditInput);
    m_MinLength = 0;
    m_MaxLength = 0;
}

void OvFormInputMsgBox::slotAccept()
{
    const QString text = m_OneLine ? getLineEditText(m_pLineEditInput) : getTextEditText(m_pTextEditInput);
    // size() counts UTF-16 units, so a character outside the basic plane counts as two. With
    // limits 4 and 8, "123" is refused: both fields are emptied and the dialog stays open for
    // another try.
    if (text.size() < m_MinLength || text.size() > m_MaxLength) {
        OvFormMessageBox::Information(GetWording(QStringLiteral("InputMsgBoxForm_InputStringInvalid_Str")),
                                      OvMsgBoxOkClose, 3000);
        clearTextEdit(m_pTextEditInput);
        clearLineEdit(m_pLineEditInput);
        return;
    }
    m_InputString = text;
    closeDiagWithAccept();
    cleanBox();
}

void OvFormInputMsgBox::slotReject()
{
    closeDiagWithReject();
    cleanBox();
    // After a cancel getInputString returns an empty text, not the entry of an earlier use.
    m_InputString.clear();
}
