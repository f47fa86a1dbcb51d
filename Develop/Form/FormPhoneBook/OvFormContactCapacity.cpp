/*
 * Shows how full the PC and SIM phone books are, each as a text of count and capacity and as a bar
 * painted into a label. The numbers are read afresh from the phone book's read bean at every
 * update, so the form keeps only the bar pictures and one canvas per bar. Signals for changed
 * counts, a ready SIM and a changed device status lead to drawGraphs, which works out the ratios
 * and passes them through the two paint methods to paintGraph. The bar pictures must be loaded
 * before the first drawing.
 */
#include "OvFormContactCapacity.h"

#include "OvFormPhonebookModule.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Object-name id of "FormPbCapacity".
constexpr FormNameId kContactCapacityNameId = 29;

// A new QImage of a given size holds undefined pixels, so it is filled with transparency before
// anything is drawn on it. Without a label the size is invalid and the image is null.
QImage canvasFor(const QLabel *label)
{
    QImage canvas(label ? label->size() : QSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

} // namespace

OvFormContactCapacity::OvFormContactCapacity(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kContactCapacityNameId));
}

OvFormContactCapacity::~OvFormContactCapacity() = default;

OvServiceBase *OvFormContactCapacity::getServicePhoneBook()
{
    return OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook);
}

void OvFormContactCapacity::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormContactCapacity"),
                       QStringLiteral("OvFormContactCapacity::GenerateFormCtrl load ui file failed"));
}

void OvFormContactCapacity::bindFormCtrlToWidget()
{
    m_pLabelTitle = child<QLabel>("labelCapacityTitle");
    m_pLabelSim = child<QLabel>("labelSIMCapaticy");
    m_pLabelPc = child<QLabel>("labelPCCapacity");
    m_pLabelSimGraph = child<QLabel>("labelSimCapacityGraph");
    m_pLabelPcGraph = child<QLabel>("labelPCCapacityGraph");
    m_pButtonBack = child<QPushButton>("pushButtonBack");
}

void OvFormContactCapacity::bindCtrlSlot()
{
    if (m_pButtonBack)
        connect(m_pButtonBack, &QPushButton::clicked, this, &OvFormContactCapacity::slotBackToPBMainForm);
}

void OvFormContactCapacity::bindServiceSignal()
{
    if (OvServicePhoneBookBeanForUiRead *pb = getPhoneBookReadBean()) {
        connect(pb, &OvServicePhoneBookBeanForUiRead::signalRecordCountChanged, this,
                &OvFormContactCapacity::slotUpdateContactNum);
        connect(pb, &OvServicePhoneBookBeanForUiRead::signalSimStatusReady, this,
                &OvFormContactCapacity::slotSimStatusReady);
    }
    if (OvServiceMainBeanForUiRead *main = getMainReadBean())
        connect(main, &OvServiceMainBeanForUiRead::signalStatusChanged, this,
                &OvFormContactCapacity::slotDeviceStatusChanged);
}

void OvFormContactCapacity::initFormCtrl()
{
    const OvServicePhoneBookBeanForUiRead *pb = getPhoneBookReadBean();
    setSimPartVisible(pb && pb->m_SimReady);
    // The bar pictures have to be in m_Graph before drawGraphs uses them.
    initCapacityGraphImage();
    drawGraphs();
}

void OvFormContactCapacity::initCapacityGraphImage()
{
    m_Graph = OvCapacityBar::fromSkin();
}

void OvFormContactCapacity::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    setPhonebookMemoryInfo();
}

void OvFormContactCapacity::setPhonebookMemoryInfo()
{
    const OvServicePhoneBookBeanForUiRead *pb = getPhoneBookReadBean();
    if (!pb)
        return;
    SetLabelText(m_pLabelSim, GetWording(QStringLiteral("FormPbCapacity_labelSIMCapacity_Str"))
                                  .arg(pb->m_SimContactsCount)
                                  .arg(pb->m_SimCapacity));
    // The larger of count and capacity is shown as the total, so the count never exceeds it: 600
    // contacts with a capacity of 500 read as 600 of 600. drawGraphs takes the same maximum for
    // its ratio, which keeps text and bar in step.
    SetLabelText(m_pLabelPc, GetWording(QStringLiteral("FormPbCapacity_labelPCCapacity_Str"))
                                 .arg(pb->m_PcContactsCount)
                                 .arg(std::max(pb->m_PcContactsCount, pb->m_PcCapacity)));
}

void OvFormContactCapacity::setSimPartVisible(bool visible)
{
    SetCtrlVisible(m_pLabelSim, visible);
    SetCtrlVisible(m_pLabelSimGraph, visible);
}

void OvFormContactCapacity::slotUpdateContactNum()
{
    setPhonebookMemoryInfo();
    drawGraphs();
}

void OvFormContactCapacity::slotSimStatusReady()
{
    setSimPartVisible(true);
    drawGraphs();
}

void OvFormContactCapacity::slotDeviceStatusChanged()
{
    const OvServiceMainBeanForUiRead *main = getMainReadBean();
    // Only the removal of the device hides the SIM part; other status changes leave it as it is,
    // and slotSimStatusReady brings it back.
    if (!main || main->m_DeviceStatus != OvServiceMainBeanForUiRead::DeviceRemoved)
        return;
    setSimPartVisible(false);
    drawGraphs();
}

void OvFormContactCapacity::slotBackToPBMainForm()
{
    if (OvFormPhonebookModule *module = OvFormPhonebookModule::instance())
        module->slotToPhonebookListModeForm();
}

void OvFormContactCapacity::resizeEvent(QResizeEvent *event)
{
    OvFormBase::resizeEvent(event);
    // Resize events can arrive before the form is set up, when there is nothing to draw with yet.
    if (m_HasInit)
        drawGraphs();
}

void OvFormContactCapacity::drawGraphs()
{
    const OvServicePhoneBookBeanForUiRead *pb = getPhoneBookReadBean();
    if (!pb)
        return;
    // A capacity above 0 also keeps the divisor above 0. With 600 contacts and a capacity of 500
    // the ratio is 600 / 600 = 1.0, a full bar; with 125 it is 0.25.
    if (pb->m_PcCapacity > 0)
        paintPCCapicityGraph(double(pb->m_PcContactsCount) / std::max(pb->m_PcContactsCount, pb->m_PcCapacity));
    // While the SIM is not ready its bar is not repainted. A ready SIM with capacity 0 gives the
    // ratio 0.0 instead of a division by zero.
    if (pb->m_SimReady)
        paintSimCapicityGraph(pb->m_SimCapacity > 0 ? double(pb->m_SimContactsCount) / pb->m_SimCapacity : 0.0);
}

int OvFormContactCapacity::barColumns(int backgroundWidth, int headWidth, int tailWidth, double ratio)
{
    return OvCapacityBar::columns(backgroundWidth, headWidth, tailWidth, ratio);
}

void OvFormContactCapacity::paintPCCapicityGraph(double ratio)
{
    const OvServicePhoneBookBeanForUiRead *pb = getPhoneBookReadBean();
    paintGraph(m_PcCanvas, m_pLabelPcGraph, pb ? pb->m_PcContactsCount : 0, ratio);
}

void OvFormContactCapacity::paintSimCapicityGraph(double ratio)
{
    const OvServicePhoneBookBeanForUiRead *pb = getPhoneBookReadBean();
    paintGraph(m_SimCanvas, m_pLabelSimGraph, pb ? pb->m_SimContactsCount : 0, ratio);
}

void OvFormContactCapacity::paintGraph(QImage &canvas, QLabel *label, int count, double ratio)
{
    if (!label)
        return;
    // The canvas is kept between paints and made anew only when the label's size has changed, so
    // the bar fits the label after a resize.
    if (canvas.size() != label->size())
        canvas = canvasFor(label);
    m_Graph.draw(canvas, count, ratio);
    label->setPixmap(QPixmap::fromImage(canvas));
}
