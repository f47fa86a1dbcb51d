#include "OvFormMiniMain.h"

#include "OvTopFormManager.h"

#include <QPushButton>

namespace {

// Object-name id of "MiniMainForm".
constexpr FormNameId kMiniMainNameId = 73;

// The main window's tray icon: its child that restores the main window.
QObject *trayIconOf(QObject *main)
{
    for (QObject *object : main->findChildren<QObject *>())
        if (object->metaObject()->indexOfSlot("slotMaximizeMainWindow()") >= 0)
            return object;
    return nullptr;
}

// Restores the main window the way its tray icon does (which also opens a waiting new
// message); without a tray icon shows a hidden or minimised main window and brings it
// to the front.
void bringBackMainWindow()
{
    OvFormBase *main = OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main);
    if (!main)
        return;
    if (QObject *tray = trayIconOf(main)) {
        QMetaObject::invokeMethod(tray, "slotMaximizeMainWindow");
        return;
    }
    if (main->isMinimized())
        main->showNormal();
    else if (!main->isVisible())
        main->show();
    main->raise();
    main->activateWindow();
}

} // namespace

OvFormMiniMain::OvFormMiniMain(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kMiniMainNameId));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    EnableDrag(true);
}

void OvFormMiniMain::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormMiniMain"), QStringLiteral("OvFormMiniMain::GenerateFormCtrl load ui file failed"));
}

void OvFormMiniMain::bindFormCtrlToWidget()
{
    m_pButtonMini = child<QPushButton>("pushButtonMiniMini");
    m_pButtonMax = child<QPushButton>("pushButtonMiniMax");
}

void OvFormMiniMain::bindCtrlSlot()
{
    if (m_pButtonMini)
        connect(m_pButtonMini, &QPushButton::clicked, this, &OvFormMiniMain::slotMinToTray);
    if (m_pButtonMax)
        connect(m_pButtonMax, &QPushButton::clicked, this, &OvFormMiniMain::slotMaxToNormal);
}

void OvFormMiniMain::slotMinToTray()
{
    hide();
}

void OvFormMiniMain::slotMaxToNormal()
{
    bringBackMainWindow();
    hide();
}
