/*
 * Walks the user through the pages of a stacked widget. m_PageIndex is the one record of the
 * position: the slots change it, showPage copies it to the widget, and the Back and Next buttons
 * are set to match. Finishing and the launch button both end in accept(), Cancel in reject(), so
 * the dialog result does not tell a finished guide from a launch click.
 */
#include "OvFormGuideBox.h"

#include "OvConfigValue.h"
#include "OvTopFormManager.h"

#include <QPushButton>
#include <QStackedWidget>

namespace {

// Object-name id of "GuideBoxForm".
constexpr FormNameId kGuideBoxNameId = 75;

// Both texts are set in code over the .ui file's own, and translateFormCtrl is empty here, so they
// stay the same in every language.
const QString kNextText = QStringLiteral("Next >");
const QString kFinishText = QStringLiteral("Finish");

} // namespace

OvFormGuideBox::OvFormGuideBox(OvFormBase *parent)
    : OvFormBase(parent)
    , m_ExAppName(OvConfig::text({OvConfigSection::Public, QStringLiteral("GuideExAppName")}))
{
    setObjectName(OvTopFormManager::GetFormObjName(kGuideBoxNameId));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    EnableDrag(true);
}

void OvFormGuideBox::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormGuideBox"), QStringLiteral("OvFormGuideBox::GenerateFormCtrl load ui file failed"));
}

void OvFormGuideBox::bindFormCtrlToWidget()
{
    m_pButtonNext = child<QPushButton>("pushButtonNext");
    m_pButtonBack = child<QPushButton>("pushButtonBack");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonLaunchExApp = child<QPushButton>("pushButtonLaunchExApp");
    m_pStackedWidgetGuide = child<QStackedWidget>("stackedWidgetGuide");
}

void OvFormGuideBox::bindCtrlSlot()
{
    if (m_pButtonNext)
        connect(m_pButtonNext, &QPushButton::clicked, this, &OvFormGuideBox::slotNext);
    if (m_pButtonBack)
        connect(m_pButtonBack, &QPushButton::clicked, this, &OvFormGuideBox::slotBack);
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_pButtonLaunchExApp)
        connect(m_pButtonLaunchExApp, &QPushButton::clicked, this, &OvFormGuideBox::slotLaunchExApp);
}

void OvFormGuideBox::initFormCtrl()
{
    SetCtrlVisible(m_pButtonLaunchExApp, OvConfig::isOn({OvConfigSection::Public, QStringLiteral("NeedLaunchBtn")}));
    initFormBeforeShow();
}

// Resets index, buttons and page together, because a dialog closed on its last page would
// otherwise reopen there with "Finish" on the button.
void OvFormGuideBox::initFormBeforeShow()
{
    m_PageIndex = 0;
    SetCtrlEnabled(m_pButtonBack, false);
    SetButtonText(m_pButtonNext, kNextText);
    showPage();
}

// Without the stacked widget the count is 0, which makes the first Next click close the guide.
int OvFormGuideBox::pageCount() const
{
    return m_pStackedWidgetGuide ? m_pStackedWidgetGuide->count() : 0;
}

void OvFormGuideBox::showPage()
{
    if (m_pStackedWidgetGuide)
        m_pStackedWidgetGuide->setCurrentIndex(m_PageIndex);
}

// With three pages the index goes 0, 1, 2; reaching 2 (3 - 1) sets "Finish", and the next click
// meets the test at the top and accepts.
void OvFormGuideBox::slotNext()
{
    if (m_PageIndex >= pageCount() - 1) {
        accept();
        return;
    }
    ++m_PageIndex;
    SetCtrlEnabled(m_pButtonBack, true);
    showPage();
    if (m_PageIndex == pageCount() - 1)
        SetButtonText(m_pButtonNext, kFinishText);
}

void OvFormGuideBox::slotBack()
{
    // Nothing before the first page.
    if (m_PageIndex <= 0)
        return;
    --m_PageIndex;
    SetCtrlEnabled(m_pButtonNext, true);
    // Set on every step back, since the page just left may have been the last one.
    SetButtonText(m_pButtonNext, kNextText);
    showPage();
    if (m_PageIndex <= 0)
        SetCtrlEnabled(m_pButtonBack, false);
}

void OvFormGuideBox::slotLaunchExApp()
{
    accept();
}
