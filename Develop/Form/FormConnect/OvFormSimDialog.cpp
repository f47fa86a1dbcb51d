/*
 * Gives the SIM code dialogs their window flags, code fields and reaction to device removal. A
 * derived dialog passes its name id up, calls the set-up helpers for its own window and fields,
 * and supplies cancelDialog, which the status slot runs if the modem goes away while the dialog
 * shows.
 */
#include "OvFormSimDialog.h"

#include "OvLanguageTool.h"

#include "OvServiceMainBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

OvFormSimDialog::OvFormSimDialog(FormNameId nameId)
    : OvFormBase(nullptr)
{
    setObjectName(OvTopFormManager::GetFormObjName(nameId));
}

void OvFormSimDialog::setPopUpFlags(bool stayOnTop)
{
    EnableDrag(true);
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
}

void OvFormSimDialog::prepareCodeField(QLineEdit *field)
{
    if (!field)
        return;
    field->setEchoMode(QLineEdit::Password);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(codePattern()), field));
    // Makes this form see the field's events first; without it the Cut check in eventFilter would
    // never run for the field.
    field->installEventFilter(this);
    field->clear();
}

void OvFormSimDialog::bindServiceSignal()
{
    if (OvServiceMainBeanForUiRead *bean = getMainReadBean())
        connect(bean, &OvServiceBeanBase::signalStatusChanged, this, &OvFormSimDialog::slotDeviceStatusChanged);
}

void OvFormSimDialog::slotDeviceStatusChanged()
{
    const OvServiceMainBeanForUiRead *bean = getMainReadBean();
    if (bean && bean->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceRemoved && isVisible())
        cancelDialog();
}

bool OvFormSimDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key press before the field gets it; everything else goes on to
    // the base class.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched) &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cut))
        return true;
    return OvFormBase::eventFilter(watched, event);
}

QString OvFormSimDialog::countText(const QString &wordingId, int count)
{
    // A count the modem cannot tell (-1) is not shown at all.
    if (count < 0)
        return QString();
    return OvLanguageTool::GetInstance()->GetCountWording(wordingId, count);
}
