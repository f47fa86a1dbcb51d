/*
 * Shows a title that is either searching or registering: setSearchLabelTitle just stores the
 * wording id, and translateFormCtrl puts its text on the label, so call them in that order.
 */
#include "OvFormSearchNetwork_R19K.h"

#include <QLabel>

OvFormSearchNetwork_R19K::OvFormSearchNetwork_R19K(QWidget *parent)
    : OvFormSearchNetwork(parent)
{
}

void OvFormSearchNetwork_R19K::bindFormCtrlToWidget()
{
    OvFormSearchNetwork::bindFormCtrlToWidget();
    m_pLabelManualSearch = child<QLabel>("labelManualSearch");
}

void OvFormSearchNetwork_R19K::translateFormCtrl()
{
    OvFormSearchNetwork::translateFormCtrl();
    SetLabelText(m_pLabelManualSearch, GetWording(m_TitleId));
}
