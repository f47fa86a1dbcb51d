/*
 * Shows two sets of portrait buttons and passes the path of the chosen portrait to the contact
 * editor. The man/woman radio buttons decide which list is asked of the phonebook service, and the
 * service's answer is read from the shared read-bean. A click on a portrait runs two slots in
 * turn: the first stores its number in m_SelectedIndex, the second looks that number up in the
 * current list, keeps the path in m_ChosenPath and redraws the frames. Both sets share the same
 * ten numbers, so a number means a portrait only together with the radio buttons.
 */
#include "OvFormPbPhotoDefault.h"

#include "OvFormCreateContact.h"
#include "OvFormPhonebookModule.h"
#include "OvGlobalEnv.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvTopFormManager.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

// Object-name id of "PbPhotoDefaultForm".
constexpr FormNameId kPbPhotoDefaultNameId = 25;

// The portrait's file in the program's picture folder (the table may name another
// folder: only the file name counts, as for the buttons' pictures).
QString imageUrl(const QString &path)
{
    // Forward slashes are needed because a backslash is an escape character in a style sheet. For
    // example, "other/folder/a.png" gives the picture folder followed by "/a.png".
    return QDir::fromNativeSeparators(OvGlobalEnv::GetImageAbsolutePath()) + QLatin1Char('/') +
           QFileInfo(path).fileName();
}

// The editor needs both calls: the first sets the path it keeps for the record, the second is for
// the picture on its button. Without an editor form the choice is dropped.
void backToEditor(const QString &path)
{
    if (auto *editor = qobject_cast<OvFormCreateContact *>(
            OvTopFormManager::GetInstance()->GetOvForm(OvForms::CreateContact))) {
        editor->setRecordPhotoPath(path);
        editor->setPhotoButtonImage(path);
    }
}

void showEditor()
{
    if (OvFormPhonebookModule *module = OvFormPhonebookModule::instance())
        module->slotToCreateContacts();
}

} // namespace

OvFormPbPhotoDefault::OvFormPbPhotoDefault(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kPbPhotoDefaultNameId));
}

OvFormPbPhotoDefault::~OvFormPbPhotoDefault() = default;

OvServicePhonebookInterface *OvFormPbPhotoDefault::getServicePhoneBookInterface()
{
    // The cast gives null when the service is missing or does not implement the interface;
    // currentPortraits checks for that.
    return dynamic_cast<OvServicePhonebookInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
}

void OvFormPbPhotoDefault::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvPbphoto"), QStringLiteral("OvPbphoto::GenerateFormCtrl load ui file failed"));
}

void OvFormPbPhotoDefault::bindFormCtrlToWidget()
{
    m_pButtonSave = child<QPushButton>("pushButtonSave");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pRadioMan = child<QRadioButton>("radioButtonMan");
    m_pRadioWoman = child<QRadioButton>("radioButtonWoman");
    m_pStack = child<QStackedWidget>("stackedWidgetPbPhotoDefault");
}

void OvFormPbPhotoDefault::bindCtrlSlot()
{
    using F = OvFormPbPhotoDefault;
    const auto click = [this](QAbstractButton *button, void (F::*slot)()) {
        if (button)
            connect(button, &QAbstractButton::clicked, this, slot);
    };
    click(m_pButtonSave, &F::slotSaveButtonClicked);
    click(m_pButtonCancel, &F::slotCancelButtonClicked);
    click(m_pRadioMan, &F::slotManRadioButtonClicked);
    click(m_pRadioWoman, &F::slotWomanRadioButtonClicked);
    // Entry i serves both button i of the man set and button i of the woman set. The position in
    // this table must equal the number its slot stores, since that number later indexes the
    // portrait list.
    static constexpr void (F::*kNumberSlots[kButtonsPerSet])() = {
        &F::slotPhotoButton0Clicked, &F::slotPhotoButton1Clicked, &F::slotPhotoButton2Clicked,
        &F::slotPhotoButton3Clicked, &F::slotPhotoButton4Clicked, &F::slotPhotoButton5Clicked,
        &F::slotPhotoButton6Clicked, &F::slotPhotoButton7Clicked, &F::slotPhotoButton8Clicked,
        &F::slotPhotoButton9Clicked};
    for (int i = 0; i < kButtonsPerSet; ++i) {
        click(findChild<QPushButton *>(QStringLiteral("pushButtonMan%1").arg(i)), kNumberSlots[i]);
        click(findChild<QPushButton *>(QStringLiteral("pushButtonWoman%1").arg(i)), kNumberSlots[i]);
    }
}

void OvFormPbPhotoDefault::initFormCtrl()
{
    resetPhotoButtonStyleSheet();
    SetButtonChecked(m_pRadioMan, true);
    if (m_pStack)
        m_pStack->setCurrentIndex(0);
    for (QWidget *widget : {static_cast<QWidget *>(m_pButtonSave), static_cast<QWidget *>(m_pButtonCancel),
                            static_cast<QWidget *>(m_pRadioMan), static_cast<QWidget *>(m_pRadioWoman)})
        setWidgetFocusPolicy(widget, Qt::NoFocus);
    initDefaultManButtons();
    initDefaultWomenButtons();
}

void OvFormPbPhotoDefault::translateFormCtrl()
{
    SetButtonText(m_pRadioMan, GetWording(QStringLiteral("FormPhonebook_PhotoMan_Str")));
    SetButtonText(m_pRadioWoman, GetWording(QStringLiteral("FormPhonebook_PhotoWoman_Str")));
    SetButtonText(m_pButtonSave, GetWording(QStringLiteral("FormPhonebook_pushButtonOK_Str")));
    SetButtonText(m_pButtonCancel, GetWording(QStringLiteral("FormPhonebook_pushButtonCancel_Str")));
}

// Buttons are appended in the order of their numbers, so a position in the set equals the number
// in the object name as long as the ui file has all ten; a gap would shift the later ones against
// m_SelectedIndex. Call this once for each set: a second call would append and connect the same
// buttons again.
void OvFormPbPhotoDefault::setupSet(QVector<QPushButton *> &set, const char *prefix)
{
    for (int i = 0; i < kButtonsPerSet; ++i)
        if (auto *button = findChild<QPushButton *>(QLatin1String(prefix) + QString::number(i)))
            set.append(button);
    for (QPushButton *button : std::as_const(set)) {
        button->setFocusPolicy(Qt::NoFocus);
        // After the number slot bound before: the click first selects, then restyles.
        connect(button, &QPushButton::clicked, this, &OvFormPbPhotoDefault::slotSetPhotoButtonStyle);
        button->installEventFilter(this);
    }
}

void OvFormPbPhotoDefault::initDefaultManButtons()
{
    setupSet(m_ManButtons, "pushButtonMan");
}

void OvFormPbPhotoDefault::initDefaultWomenButtons()
{
    setupSet(m_WomanButtons, "pushButtonWoman");
}

QString OvFormPbPhotoDefault::getImageListType() const
{
    // Before the page is built the man set counts as chosen, as it is at the start.
    return (!m_pRadioMan || m_pRadioMan->isChecked()) ? QStringLiteral("boy") : QStringLiteral("girl");
}

QStringList OvFormPbPhotoDefault::currentPortraits(bool *found)
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // The order of the conditions matters: the service call comes last, and the bean's list is
    // read only after it has succeeded.
    const bool ok = service && bean && service->getPortraitImageList(getImageListType());
    // Lets a caller tell a refused request from a list that is merely empty.
    if (found)
        *found = ok;
    return ok ? bean->m_PortraitImageList : QStringList();
}

// The answer depends on the radio buttons as they were last left: with the woman set chosen it is
// the first portrait of the "girl" list.
QString OvFormPbPhotoDefault::GetDefaultRecordPhotoPath()
{
    const QStringList list = currentPortraits();
    return list.isEmpty() ? QString() : list.first();
}

QString OvFormPbPhotoDefault::getPhotoButtonClickedStyleSheet(const QString &path)
{
    // The portrait is drawn with image here, not with border-image as on the other buttons: a
    // border-image is painted in place of the border, and the red frame would not appear.
    return QStringLiteral("QPushButton{image:url(%1);border: 3px solid red;border-style: outset;border-radius:7px}")
        .arg(imageUrl(path));
}

QString OvFormPbPhotoDefault::getPhotoButtonUnClickedStyleSheet(const QString &path)
{
    return QStringLiteral("QPushButton{border-image:url(%1);}").arg(imageUrl(path));
}

const QVector<QPushButton *> &OvFormPbPhotoDefault::currentButtons() const
{
    // Must use the same condition as getImageListType, so that the buttons and the list they index
    // belong to the same sex.
    return (!m_pRadioMan || m_pRadioMan->isChecked()) ? m_ManButtons : m_WomanButtons;
}

// Second slot of a portrait click. With the woman set chosen and button 3 clicked, m_SelectedIndex
// is already 3, so the path becomes entry 3 of the "girl" list. If the list has only three
// entries, or the service refused it, the path keeps its former value.
void OvFormPbPhotoDefault::slotSetPhotoButtonStyle()
{
    bool found = false;
    const QStringList list = currentPortraits(&found);
    if (found && m_SelectedIndex < list.size())
        m_ChosenPath = list.at(m_SelectedIndex);
    setPhotoButtonStyle(list);
}

void OvFormPbPhotoDefault::setPhotoButtonStyle(const QStringList &list)
{
    const QVector<QPushButton *> &buttons = currentButtons();
    // Stops at the shorter of the two: with ten buttons and six portraits, buttons 6 to 9 keep the
    // style they had.
    for (int i = 0; i < buttons.size() && i < list.size(); ++i)
        buttons[i]->setStyleSheet(i == m_SelectedIndex ? getPhotoButtonClickedStyleSheet(list.at(i))
                                                       : getPhotoButtonUnClickedStyleSheet(list.at(i)));
}

// Removes the red frame by giving every button that has a portrait the plain style. Both sets
// receive the list of the sex now chosen; the set that is hidden gets its own list when its radio
// button is clicked, because both radio slots end in this call.
void OvFormPbPhotoDefault::resetPhotoButtonStyleSheet()
{
    const QStringList list = currentPortraits();
    for (const QVector<QPushButton *> *set : {&m_WomanButtons, &m_ManButtons})
        for (int i = 0; i < set->size() && i < list.size(); ++i)
            set->at(i)->setStyleSheet(getPhotoButtonUnClickedStyleSheet(list.at(i)));
}

// Qt checks the radio button before it emits clicked, so the reset below already reads the list of
// the man set.
void OvFormPbPhotoDefault::slotManRadioButtonClicked()
{
    if (m_pStack)
        m_pStack->setCurrentIndex(0);
    resetPhotoButtonStyleSheet();
}

void OvFormPbPhotoDefault::slotWomanRadioButtonClicked()
{
    if (m_pStack)
        m_pStack->setCurrentIndex(1);
    resetPhotoButtonStyleSheet();
}

// Qt delivers the first click of a double click in full before this event, so the portrait is
// already selected and m_ChosenPath set when the save runs. Returning true keeps the button from
// taking the event as another press. Other events go on to the button unchanged.
bool OvFormPbPhotoDefault::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QVector<QPushButton *> &buttons = currentButtons();
        if (std::find(buttons.cbegin(), buttons.cend(), watched) != buttons.cend()) {
            slotSaveButtonClicked();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The path is handed over before the editor is shown, so the editor appears with its new portrait.
// The frames are reset last, ready for the next visit.
void OvFormPbPhotoDefault::slotSaveButtonClicked()
{
    backToEditor(m_ChosenPath);
    showEditor();
    resetPhotoButtonStyleSheet();
}

void OvFormPbPhotoDefault::slotCancelButtonClicked()
{
    showEditor();
    resetPhotoButtonStyleSheet();
}
