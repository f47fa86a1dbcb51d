/*
 * Creates beans without a parent and raises their status signal on request.
 */
#include "OvServiceBeanBase.h"

OvServiceBeanBase::OvServiceBeanBase() : QObject(nullptr) {}

OvServiceBeanBase::~OvServiceBeanBase() = default;

void OvServiceBeanBase::EmitSignalStatusChanged()
{
    emit signalStatusChanged();
}
