#pragma once
// Base of every read-bean: the state a service shows to the forms. The owning service
// writes the fields on the GUI thread and then emits a signal; forms read the fields.
#include <QObject>

class OvServiceBeanBase : public QObject {
    Q_OBJECT
public:
    OvServiceBeanBase();
    ~OvServiceBeanBase() override;

    void EmitSignalStatusChanged();

signals:
    void signalStatusChanged();
};
