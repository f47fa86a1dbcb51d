#pragma once
// The contact file ("*.txt") the user chooses to save to or to read, in Qt's own file
// dialog, the same on every desktop, opening in the user's last or home folder; "" when
// the dialog is cancelled. And the export into such a file, told when it is written.
#include "OvFileDialogFolder.h"
#include "OvFormBase.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"

#include <functional>

inline QString OvChooseContactFile(QWidget *parent, bool save)
{
    return OvFileDialogFolder::chooseTextFile(parent, save);
}

// The end of an import into the PC that was stopped (by the user, or by a delete of its
// group): how many contacts it kept, told with the wording's %1; "" for any other end.
inline QString OvPbImportStoppedText(const OvServicePhoneBookBeanForUiRead &bean, const QString &wording)
{
    return bean.m_ImportCancelled ? QString(wording).arg(bean.m_ImportedCount) : QString();
}

// Starts the export of the contacts into path; told(written) runs once the file was
// written or not (at once, as not written, when the export did not start).
inline void OvPbExportToFile(QObject *form, OvServicePhonebookInterface *service, const QVector<int> &ids,
                             const QString &path, const std::function<void(bool)> &told)
{
    const OvServicePhoneBookBeanForUiRead *bean = OvFormBase::getPhoneBookReadBean();
    if (!service || !bean) {
        told(false);
        return;
    }
    // Queued: the notice waits for the user after the service finished its signal.
    const auto ended = QObject::connect(bean, &OvServicePhoneBookBeanForUiRead::signalExportFinished, form, told,
                                        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    if (service->exportPbRecordsToFile(ids, path))
        return;
    QObject::disconnect(ended);
    told(false);
}
