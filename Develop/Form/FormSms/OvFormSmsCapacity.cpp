// The message-store capacity form (see the header).
#include "OvFormSmsCapacity.h"

#include "FormSms/OvFormSms.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvSmsFormServices.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>


namespace {
// Object-name id of "SmsCapacityForm".
constexpr FormNameId kSmsCapacityNameId = 18;

// Zero stands in when there is no service, so the text and the bar show an empty store instead of
// failing.
int pcCount()
{
    OvServiceSmsInterface *sms = OvSmsForms::smsService();
    return sms ? sms->getPcSmsCount() : 0;
}

// A graph label's size; before the form is first laid out, the size it will take.
QSize graphSize(const QLabel &label)
{
    // QSize::isEmpty() is true as soon as either side is zero, so a minimum of 200 by 0 falls back
    // to the label's current size. The canvases take this size once, in initPcAndSimCapicityGraph,
    // and do not follow a later resize.
    return label.minimumSize().isEmpty() ? label.size() : label.minimumSize();
}

int simCount()
{
    OvServiceSmsInterface *sms = OvSmsForms::smsService();
    return sms ? sms->getSimSmsCount() : 0;
}
} // namespace

OvFormSmsCapacity::OvFormSmsCapacity(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSmsCapacityNameId));
}

void OvFormSmsCapacity::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSmsCapacity"),
                       QStringLiteral("OvFormSmsCapacity::generateFormByUiFile load ui file failed"));
}

void OvFormSmsCapacity::bindFormCtrlToWidget()
{
    m_pLabelCapacitySIM = child<QLabel>("labelCapacitySIM");
    m_pLabelCapacityPC = child<QLabel>("labelCapacityPC");
    m_pLabelSimGraph = child<QLabel>("labelSimSMSCapacityGraph");
    m_pLabelPcGraph = child<QLabel>("labelPCSMSCapacityGraph");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
}

void OvFormSmsCapacity::bindCtrlSlot()
{
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, [this] { slotSmsCapacityBack(); });
}

void OvFormSmsCapacity::bindServiceSignal()
{
    if (auto *bean = getSmsReadBean()) {
        using Bean = OvServiceSmsBeanForUiRead;
        // Three bean signals drive the form: a changed count rewrites both texts, while a removed
        // or freshly read SIM only hides or shows the SIM label and bar. Passing this as context
        // ends the connections with the form.
        connect(bean, &Bean::signalSmsCountChanged, this, [this] { slotSmsCountChanged(); });
        connect(bean, &Bean::signalSIMRemoved, this, [this] { slotSimRemoved(); });
        connect(bean, &Bean::signalSmsAllReaded, this, [this] { slotSimSMSReaded(); });
    }
}

void OvFormSmsCapacity::initFormCtrl()
{
    initCapacityGraphImage();
    initPcAndSimCapicityGraph();
}

void OvFormSmsCapacity::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    setDatabaseCapacity();
    setSIMSmsCapacityCount();
}

void OvFormSmsCapacity::initCapacityGraphImage()
{
    m_Graph = OvCapacityBar::fromSkin();
}

// Allocates one canvas per bar that paintEvent later draws on. A missing label leaves its canvas
// null, and paintGraph takes a null canvas as nothing to draw. The SIM pair stays hidden until the
// bean reports the messages ready.
void OvFormSmsCapacity::initPcAndSimCapicityGraph()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    const bool ready = bean && bean->m_SmsReady;
    SetCtrlVisible(m_pLabelCapacitySIM, ready);
    SetCtrlVisible(m_pLabelSimGraph, ready);
    if (m_pLabelPcGraph)
        m_PcCanvas = QImage(graphSize(*m_pLabelPcGraph), QImage::Format_ARGB32_Premultiplied);
    if (m_pLabelSimGraph)
        m_SimCanvas = QImage(graphSize(*m_pLabelSimGraph), QImage::Format_ARGB32_Premultiplied);
    update();
}

void OvFormSmsCapacity::setDatabaseCapacity()
{
    // The total shown is never below the count: with a capacity of 100 and 120 stored messages the
    // text reads 120/120, not 120/100.
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    const int count = pcCount();
    SetLabelText(m_pLabelCapacityPC, QStringLiteral("%1: %2/%3 %4")
                                         .arg(GetWording(QStringLiteral("SMS_LabelDatabaseCapacity_Str")))
                                         .arg(count)
                                         .arg(std::max(bean->m_PcSmsCapacity, count))
                                         .arg(GetWording(QStringLiteral("SMS_CountUnit_Str"))));
}

void OvFormSmsCapacity::setSIMSmsCapacityCount()
{
    // Before the messages are ready this returns without touching the label, so a count signal
    // that comes early cannot reveal the SIM line that initPcAndSimCapicityGraph hid.
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean || !bean->m_SmsReady)
        return;
    SetCtrlVisible(m_pLabelCapacitySIM, true);
    SetLabelText(m_pLabelCapacitySIM, QStringLiteral("%1: %2/%3 %4")
                                          .arg(GetWording(QStringLiteral("SMS_LAB_STR_SIMCapability")))
                                          .arg(simCount())
                                          .arg(unsigned(bean->m_SmsConfig.m_SimCapacity))
                                          .arg(GetWording(QStringLiteral("SMS_CountUnit_Str"))));
}

void OvFormSmsCapacity::paintEvent(QPaintEvent *event)
{
    OvFormBase::paintEvent(event);
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    // The capacity check keeps an empty store with no capacity from dividing zero by zero. The
    // larger of capacity and count is the divisor, so the ratio stops at 1: 25 of 100 gives 0.25,
    // and 120 with a capacity of 100 gives 120/120.
    if (bean->m_PcSmsCapacity > 0) {
        const int count = pcCount();
        paintPCSMSCapicityGraph(double(count) / double(std::max(bean->m_PcSmsCapacity, count)));
    }
    const int simCapacity = bean->m_SmsConfig.m_SimCapacity;
    // A SIM capacity of zero gives ratio 0 instead of a division by zero; 20 of 50 gives 0.4. The
    // bar is drawn only once the messages are ready.
    const double simRatio = simCapacity > 0 ? double(simCount()) / double(simCapacity) : 0.0;
    if (bean->m_SmsReady)
        paintSimSMSCapicityGraph(simRatio);
}

void OvFormSmsCapacity::paintPCSMSCapicityGraph(double ratio) { paintGraph(m_PcCanvas, m_pLabelPcGraph, ratio, pcCount()); }
void OvFormSmsCapacity::paintSimSMSCapicityGraph(double ratio) { paintGraph(m_SimCanvas, m_pLabelSimGraph, ratio, simCount()); }

// The count decides before the ratio does: an empty store has no filled columns whatever ratio is
// passed, and otherwise the bar's own rule applies.
int OvFormSmsCapacity::barColumns(double ratio, int count) const
{
    if (count <= 0)
        return 0;
    return m_Graph.columns(ratio);
}

void OvFormSmsCapacity::paintGraph(QImage &canvas, QLabel *label, double ratio, int count)
{
    if (canvas.isNull())
        return;
    // The picture is drawn in full before the comparison below, because only the finished canvas
    // can tell whether the label already shows it.
    m_Graph.draw(canvas, count, ratio);
    // A label given the same picture again would ask for yet another paint.
    if (!label || label->pixmap().toImage() == canvas)
        return;
    SetLabelPixmap(label, QPixmap::fromImage(canvas));
}

void OvFormSmsCapacity::slotSmsCountChanged()
{
    setSIMSmsCapacityCount();
    setDatabaseCapacity();
}

void OvFormSmsCapacity::slotSimRemoved()
{
    // Only visibility changes here; the label keeps its last text until setSIMSmsCapacityCount
    // writes a new one.
    SetCtrlVisible(m_pLabelCapacitySIM, false);
    SetCtrlVisible(m_pLabelSimGraph, false);
}

void OvFormSmsCapacity::slotSimSMSReaded()
{
    SetCtrlVisible(m_pLabelCapacitySIM, true);
    SetCtrlVisible(m_pLabelSimGraph, true);
}

void OvFormSmsCapacity::slotSmsCapacityBack()
{
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::SmsChat);
}
