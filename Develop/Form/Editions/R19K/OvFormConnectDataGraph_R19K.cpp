/*
 * Fits the base data graph to this edition's page: the constructor sets the measures and
 * background the base class holds, and the other methods add two rate labels and two buttons that
 * lead to other pages of the data module. The labels start at a rate of zero and change when
 * showCurrentRates is called with new figures.
 */
#include "OvFormConnectDataGraph_R19K.h"

#include "FormData/OvFormDataModule.h"
#include "OvDataTransformTool.h"
#include "OvTopFormManager.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The fourth argument is the alpha value: 0 makes the white fully transparent, so that what lies
// behind the graph stays visible.
const QColor BACKGROUND_COLOR_R19K(255, 255, 255, 0);

// Null when the form is missing or of another type; a click on either button then does nothing.
OvFormDataModule *graphDataModule()
{
    return qobject_cast<OvFormDataModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::DataModule));
}
} // namespace

OvFormConnectDataGraph_R19K::OvFormConnectDataGraph_R19K(OvFormBase *parent)
    : OvFormConnectDataGraph(parent)
{
    // Assigned after the base constructor has run, so these values replace its own. The grid spans
    // the graph exactly, 30 steps of 10 making the width of 300; change the three together.
    m_FlumeHeight = 273;
    m_FlumeTop = 32;
    m_FlumeLeft = 26;
    m_FlumeWidth = 49;
    m_EllipseHeight = 8;
    m_GraphLeft = 127;
    m_GraphBase = 310;
    m_GraphWidth = 300;
    m_GraphHeight = 152;
    m_GridStep = 10;
    m_GridSteps = 30;
    m_Background = BACKGROUND_COLOR_R19K;
}

void OvFormConnectDataGraph_R19K::bindFormCtrlToWidget()
{
    OvFormConnectDataGraph::bindFormCtrlToWidget();
    m_pButtonRecords = child<QPushButton>("pushButtonDataRecords");
    m_pButtonLimit = child<QPushButton>("pushButtonLimitSetting");
    m_pLabelDataNote = child<QLabel>("labelDataNote");
    m_pLabelCurrentRate = child<QLabel>("labelCurrentRate");
    m_pLabelUpRate = child<QLabel>("labelUpLoad");
    m_pLabelDownRate = child<QLabel>("labelDownLoad");
}

void OvFormConnectDataGraph_R19K::bindCtrlSlot()
{
    OvFormConnectDataGraph::bindCtrlSlot();
    if (m_pButtonRecords)
        connect(m_pButtonRecords, &QPushButton::clicked, this, &OvFormConnectDataGraph_R19K::slotGoToDataRecords);
    if (m_pButtonLimit)
        connect(m_pButtonLimit, &QPushButton::clicked, this, &OvFormConnectDataGraph_R19K::slotGoToLimitSetting);
}

void OvFormConnectDataGraph_R19K::initFormCtrl()
{
    OvFormConnectDataGraph::initFormCtrl();
    // Sends zero through the same formatting as real rates, so both labels have a proper value
    // before the first figures arrive.
    showCurrentRates(0, 0);
}

void OvFormConnectDataGraph_R19K::showCurrentRates(quint64 upBitsPerSecond, quint64 downBitsPerSecond)
{
    SetLabelText(m_pLabelUpRate, OvDataTransformTool::getDataRateText(upBitsPerSecond, 2));
    SetLabelText(m_pLabelDownRate, OvDataTransformTool::getDataRateText(downBitsPerSecond, 2));
}

void OvFormConnectDataGraph_R19K::translateFormCtrl()
{
    OvFormConnectDataGraph::translateFormCtrl();
    SetButtonText(m_pButtonRecords, GetWording(QStringLiteral("ConnectDataGraphForm_pushButtonRecords_Str")));
    SetButtonText(m_pButtonLimit, GetWording(QStringLiteral("ConnectDataGraphForm_pushButtonSetting_Str")));
    SetLabelText(m_pLabelDataNote, GetWording(QStringLiteral("ConnectDataGraphForm_labelNote_Str")));
    // The edition's page is too narrow for the caption beside the two rates and the two
    // buttons: the caption stays hidden and names the rates in their tool tips.
    const QString caption = GetWording(QStringLiteral("ConnectDataGraphForm_labelCurrentRate_Str"));
    SetLabelText(m_pLabelCurrentRate, caption);
    SetCtrlVisible(m_pLabelCurrentRate, false);
    // Set at each translation, so the tool tips change language along with the page.
    for (QLabel *rate : {m_pLabelUpRate, m_pLabelDownRate})
        if (rate)
            rate->setToolTip(caption);
}

void OvFormConnectDataGraph_R19K::slotGoToDataRecords()
{
    if (OvFormDataModule *module = graphDataModule())
        module->slotToConnectRecords();
}

void OvFormConnectDataGraph_R19K::slotGoToLimitSetting()
{
    if (OvFormDataModule *module = graphDataModule())
        module->slotToDataLimitSetting();
}
