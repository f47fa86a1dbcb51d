/*
 * Presents the outcome of an update check and hands a clicked address to the system browser.
 * showUpdateResult chooses between the link, the not-found text and showing nothing; the window
 * then waits for a click on the link or on Cancel, and both just hide it, so the same form serves
 * the next check. The text browser is optional: without it the window still appears, but with no
 * result text.
 */
#include "OvFormUpdateHttpRequest.h"

#include "OvGlobalEnv.h"
#include "OvRegExpTools.h"
#include "OvTopFormManager.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

namespace {

// Object-name id of "UpdateHttpRequestForm".
constexpr FormNameId kUpdateHttpRequestNameId = 78;

} // namespace

OvFormUpdateHttpRequest::OvFormUpdateHttpRequest(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kUpdateHttpRequestNameId));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    EnableDrag(true);
}

void OvFormUpdateHttpRequest::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormUpdateHttpRequest"),
                       QStringLiteral("OvFormUpdateHttpRequest::GenerateFormCtrl load ui file failed"));
}

void OvFormUpdateHttpRequest::bindFormCtrlToWidget()
{
    m_pButtonWaitCancel = child<QPushButton>("pushButtonWaitCancel");
    m_pTextBrowserUpdateAddress = child<QTextBrowser>("textBrowserUpdateAddress");
}

void OvFormUpdateHttpRequest::bindCtrlSlot()
{
    if (m_pButtonWaitCancel)
        connect(m_pButtonWaitCancel, &QPushButton::clicked, this, &OvFormUpdateHttpRequest::slotCancelUpdateHttpRequest);
    if (m_pTextBrowserUpdateAddress) {
        // Links go to the browser, never into the text browser itself.
        m_pTextBrowserUpdateAddress->setOpenLinks(false);
        m_pTextBrowserUpdateAddress->setOpenExternalLinks(false);
        // With link opening turned off the click still emits anchorClicked, so the slot alone
        // decides what happens to it.
        connect(m_pTextBrowserUpdateAddress, &QTextBrowser::anchorClicked, this,
                &OvFormUpdateHttpRequest::slotUpdateAddressAnchorClicked);
    }
}

// Removes any text the .ui file brought, so the window starts empty until showUpdateResult fills
// it.
void OvFormUpdateHttpRequest::initFormCtrl()
{
    if (m_pTextBrowserUpdateAddress)
        m_pTextBrowserUpdateAddress->clear();
}

void OvFormUpdateHttpRequest::showUpdateResult(bool automatic, const QString &address)
{
    // An address wins over the automatic flag: a found update is shown whoever started the check.
    if (!address.isEmpty()) {
        const QString text = GetWording(QStringLiteral("UpdateConfirm_ConfirmUpdate_str")) + QLatin1Char('\n') + address;
        // Set as HTML, since only an anchor in the text can be clicked; the not-found message
        // below needs none and is set as plain text.
        if (m_pTextBrowserUpdateAddress)
            m_pTextBrowserUpdateAddress->setHtml(OvRegExpTools::encodeUrlInSmsText(text));
        show();
        return;
    }
    // Returns before touching the text or the window, so a window already open keeps its earlier
    // result.
    if (automatic)
        return;
    if (m_pTextBrowserUpdateAddress)
        m_pTextBrowserUpdateAddress->setPlainText(GetWording(QStringLiteral("UpdateManual_CheckStateNotFoundPackage_str")));
    show();
}

// Only text that begins with "www", in upper or lower case, gets the prefix. A link that has a
// scheme begins with that scheme and passes through unchanged.
QString OvFormUpdateHttpRequest::browserAddress(const QUrl &url)
{
    QString address = url.toString();
    if (address.startsWith(QStringLiteral("www"), Qt::CaseInsensitive))
        address.prepend(QStringLiteral("http://"));
    return address;
}

void OvFormUpdateHttpRequest::slotUpdateAddressAnchorClicked(const QUrl &url)
{
    OvGlobalEnv::openUrlForLinux(browserAddress(url));
    hide();
}

void OvFormUpdateHttpRequest::slotCancelUpdateHttpRequest()
{
    hide();
}
