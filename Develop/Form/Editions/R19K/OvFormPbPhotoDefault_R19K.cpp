// The R19K default portraits (see the header).
#include "OvFormPbPhotoDefault_R19K.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// Puts two push buttons in front of the base page's man and woman radio buttons, which stay hidden
// but still carry the choice. A click runs highlight first, which checks the radio button and
// recolours both buttons, and then the base slot that shows the set. The style names the button's
// object, so the rule applies to that button alone: "pushButtonMan" when chosen gets the
// background rgb(114,159,220), otherwise white.
QString pbPhotoDefaultR19KStyle(const char *name, bool chosen)
{
    return QStringLiteral("QPushButton#%1{border:1px solid rgb(191,191,191);background:%2;}")
        .arg(QLatin1String(name), chosen ? QStringLiteral("rgb(114,159,220)") : QStringLiteral("rgb(255,255,255)"));
}

} // namespace

OvFormPbPhotoDefault_R19K::OvFormPbPhotoDefault_R19K(QWidget *parent)
    : OvFormPbPhotoDefault(parent)
{
}

void OvFormPbPhotoDefault_R19K::bindFormCtrlToWidget()
{
    OvFormPbPhotoDefault::bindFormCtrlToWidget();
    m_pButtonMan = child<QPushButton>("pushButtonMan");
    m_pButtonWoman = child<QPushButton>("pushButtonWoman");
}

void OvFormPbPhotoDefault_R19K::bindCtrlSlot()
{
    using F = OvFormPbPhotoDefault_R19K;
    OvFormPbPhotoDefault::bindCtrlSlot();
    // Each button checks its radio button first, then the base shows that set.
    if (m_pButtonMan) {
        // Qt runs directly connected slots in the order they were connected, so the two connects
        // must not be swapped: the radio button has to be checked before the base slot runs.
        connect(m_pButtonMan, &QPushButton::clicked, this, &F::slotManPushButtonClicked);
        connect(m_pButtonMan, &QPushButton::clicked, this, &F::slotManRadioButtonClicked);
    }
    if (m_pButtonWoman) {
        connect(m_pButtonWoman, &QPushButton::clicked, this, &F::slotWomanPushButtonClicked);
        connect(m_pButtonWoman, &QPushButton::clicked, this, &F::slotWomanRadioButtonClicked);
    }
}

void OvFormPbPhotoDefault_R19K::initFormCtrl()
{
    OvFormPbPhotoDefault::initFormCtrl();
    auto *man = child<QRadioButton>("radioButtonMan");
    auto *woman = child<QRadioButton>("radioButtonWoman");
    SetCtrlVisible(man, false);
    SetCtrlVisible(woman, false);
    SetButtonChecked(woman, true);
    // Man is checked last, so it is the set chosen when the page opens.
    SetButtonChecked(man, true);
    setWidgetFocusPolicy(m_pButtonMan, Qt::NoFocus);
    setWidgetFocusPolicy(m_pButtonWoman, Qt::NoFocus);
}

void OvFormPbPhotoDefault_R19K::translateFormCtrl()
{
    OvFormPbPhotoDefault::translateFormCtrl();
    SetButtonText(m_pButtonMan, GetWording(QStringLiteral("FormPhonebook_PhotoMan_Str")));
    SetButtonText(m_pButtonWoman, GetWording(QStringLiteral("FormPhonebook_PhotoWoman_Str")));
}

void OvFormPbPhotoDefault_R19K::highlight(bool man)
{
    SetButtonChecked(child<QRadioButton>(man ? "radioButtonMan" : "radioButtonWoman"), true);
    setWidgetStyleSheet(m_pButtonMan, pbPhotoDefaultR19KStyle("pushButtonMan", man));
    // The woman button gets the opposite value, so one call restyles both and just one of them has
    // the chosen colour.
    setWidgetStyleSheet(m_pButtonWoman, pbPhotoDefaultR19KStyle("pushButtonWoman", !man));
}

void OvFormPbPhotoDefault_R19K::slotManPushButtonClicked() { highlight(true); }
void OvFormPbPhotoDefault_R19K::slotWomanPushButtonClicked() { highlight(false); }
