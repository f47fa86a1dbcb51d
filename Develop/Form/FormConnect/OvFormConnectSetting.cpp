/*
 * Lists the connection profiles and lets the user add, edit, view, delete and choose the default
 * one. A row holds just its profile's id; the profile itself is looked up in the connect read-bean
 * when it is needed. Adding, editing and deleting have two stages: the service takes or refuses
 * the request at once, and a queued signal with a ticket later tells whether it was written. The
 * form remembers one such ticket, with what to say and what to repeat after a refusal. Each refill
 * of the list has to be followed by marking the default row again.
 */
#include "OvFormConnectSetting.h"

#include "OvFormApnSetting.h"
#include "OvFormMessageBox.h"
#include "OvConfigKeys.h"
#include "OvGlobalEnv.h"
#include "OvPopUpPlacement.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSimcardInterface.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QPointer>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Object-name id of "ConnectionSettings".
constexpr FormNameId kConnectSettingNameId = 48;
// Also serves as a state: slotToEditApnForm opens the editor without editing while the button
// shows this wording.
const QString kViewWording = QStringLiteral("SettingConnectionfrom_ViewPushButton_Str");
const QString kEditWording = QStringLiteral("SettingConnectionfrom_pushButtonEdit_Str");
constexpr int kLinux = 2;

// Starts from the row's own font, if it has one, so that family and size stay. Weight and slant
// are set in both cases, so a row that is no longer the default loses its mark.
void setRowFont(QListWidgetItem &item, bool isDefault)
{
    QFont font = item.data(Qt::FontRole).canConvert<QFont>() ? item.data(Qt::FontRole).value<QFont>() : QFont();
    font.setWeight(isDefault ? QFont::Bold : QFont::Normal);
    font.setItalic(isDefault);
    item.setData(Qt::FontRole, font);
}

} // namespace

OvFormConnectSetting::OvFormConnectSetting(QWidget *parent)
    : OvFormBase(parent), m_EditWordingId(kViewWording)
{
    setObjectName(OvTopFormManager::GetFormObjName(kConnectSettingNameId));
}

OvServiceRasInterface *OvFormConnectSetting::getServiceConnect() const
{
    return dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}

// Without a bean the line counts as disconnected, which leaves the controls that need an idle line
// usable.
DATA_CONNECT_STATE OvFormConnectSetting::connectState() const
{
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    return bean ? bean->m_ConnectState : CONNECT_STATE_DISCONNECTED;
}

// The id -1 stands for no default. Without that test, a record that also has -1 would pass for the
// default.
bool OvFormConnectSetting::isDefault(const OvApnRecord &record) const
{
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    return bean && bean->m_CurrentApn.getID() != -1 && bean->m_CurrentApn.getID() == record.getID();
}

void OvFormConnectSetting::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormConnectSetting"),
                       QStringLiteral("OvFormConnectSetting::GenerateFormCtrl load ui file failed"));
}

void OvFormConnectSetting::bindFormCtrlToWidget()
{
    m_pApnList = child<QListWidget>("ApnListBox");
    m_pButtonAdd = child<QPushButton>("pushButtonAdd");
    m_pButtonEdit = child<QPushButton>("pushButtonEdit");
    m_pButtonDelete = child<QPushButton>("pushButtonDelete");
    m_pButtonSetDefault = child<QPushButton>("pushButtonSetdefault");
    m_pGroupBox = child<QGroupBox>("groupBox");
    m_pCheckMatchApn = child<QCheckBox>("checkBoxMatchApnSwitch");
    m_pRadioRas = child<QRadioButton>("radioButtonRas");
    m_pRadioNdis = child<QRadioButton>("radioButtonNdis");
    m_pLabelConnectionType = child<QLabel>("labelConnectionType");
    m_pWidgetConnectionType = child<QWidget>("widgetConnectionType");
}

void OvFormConnectSetting::bindCtrlSlot()
{
    if (m_pApnList)
        connect(m_pApnList, &QListWidget::currentRowChanged, this, &OvFormConnectSetting::slotCurrentRowChanged);
    if (m_pButtonAdd)
        connect(m_pButtonAdd, &QPushButton::clicked, this, &OvFormConnectSetting::slotToAddApnForm);
    if (m_pButtonEdit)
        connect(m_pButtonEdit, &QPushButton::clicked, this, &OvFormConnectSetting::slotToEditApnForm);
    if (m_pButtonDelete)
        connect(m_pButtonDelete, &QPushButton::clicked, this, &OvFormConnectSetting::slotDelApn);
    if (m_pButtonSetDefault)
        connect(m_pButtonSetDefault, &QPushButton::clicked, this, &OvFormConnectSetting::slotSetDefaultApn);
    // clicked, not toggled: setChecked in initFormCtrl then neither writes the switch back nor
    // starts a matching run.
    if (m_pCheckMatchApn)
        connect(m_pCheckMatchApn, &QCheckBox::clicked, this, &OvFormConnectSetting::slotClickCheckBox);
    // One button of the pair is enough as long as the two exclude each other: choosing either one
    // toggles this one.
    if (m_pRadioRas)
        connect(m_pRadioRas, &QRadioButton::toggled, this, &OvFormConnectSetting::slotConnectTypeChanged);
}

void OvFormConnectSetting::bindServiceSignal()
{
    if (OvServiceConnectBeanForUiRead *bean = getConnectReadBean()) {
        connect(bean, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
                &OvFormConnectSetting::slotConnectStatusChanged);
        connect(bean, &OvServiceConnectBeanForUiRead::signalConnectFailed, this,
                &OvFormConnectSetting::slotConnectFailed);
        connect(bean, &OvServiceConnectBeanForUiRead::signalDefaultApnSet, this,
                &OvFormConnectSetting::slotDefaultApnSet);
        // Queued: a refusal's note and the editor opened again wait for the service's turn to end.
        connect(bean, &OvServiceConnectBeanForUiRead::signalApnWritten, this, &OvFormConnectSetting::slotApnWritten,
                Qt::QueuedConnection);
    }
    if (OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean())
        connect(sim, &OvServiceSimCardBeanForUiRead::signalApnAutoMatched, this,
                &OvFormConnectSetting::slotAddApnByMatched);
    if (OvServiceSystemSettingBeanForUiRead *system = getSystemSettingReadBean())
        connect(system, &OvServiceSystemSettingBeanForUiRead::signalResetFactoryDefaultSettings, this,
                &OvFormConnectSetting::slotResetDefualtSettings);
}

void OvFormConnectSetting::initFormCtrl()
{
    // Rows are as wide as the list was when they were made: the list never scrolls sideways.
    if (m_pApnList)
        m_pApnList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows have to exist before one of them can be marked as the default.
    BindApnList();
    DisplayDefaultApn();
    if (m_pCheckMatchApn) {
        m_pCheckMatchApn->setChecked(OvConfig::isOn(OvConfigKey::GlobalMatchApn));
        m_pCheckMatchApn->hide();
    }
    setFormApnConnectTypeStatus();
    showFormApnConnectType();
}

// The button has two wordings, so the one now in force is set again after the base class has
// translated the page.
void OvFormConnectSetting::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    SetButtonText(m_pButtonEdit, GetWording(m_EditWordingId));
}

// Keeps the id, not the text: a later translation and the choice between viewing and editing both
// need it.
void OvFormConnectSetting::showEditWording(const QString &wordingId)
{
    m_EditWordingId = wordingId;
    SetButtonText(m_pButtonEdit, GetWording(wordingId));
}

// Clearing deletes the items and with them the current row and the bold mark, so the callers run
// DisplayDefaultApn next.
void OvFormConnectSetting::BindApnList()
{
    if (!m_pApnList)
        return;
    m_pApnList->clear();
    if (const OvServiceConnectBeanForUiRead *bean = getConnectReadBean())
        for (const OvApnRecord *record : bean->m_ApnMap)
            if (record)
                BindApnRecord(*record);
}

// The id under UserRole is the link back to the profile; names are not used for that, as two
// profiles could share one. The row starts plain, and the list takes over the item.
void OvFormConnectSetting::BindApnRecord(const OvApnRecord &record)
{
    if (!m_pApnList)
        return;
    auto *item = new QListWidgetItem(record.getConfigName());
    item->setData(Qt::SizeHintRole, QSize(m_pApnList->width(), 25));
    item->setData(Qt::UserRole, record.getID());
    setRowFont(*item, false);
    m_pApnList->addItem(item);
}

// The record belongs to the bean. Null means that no row is current or that the row's id has left
// the map. Don't hold the pointer across a dialog, since the profiles can be read again meanwhile.
OvApnRecord *OvFormConnectSetting::GetCurrentApn()
{
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    QListWidgetItem *item = m_pApnList ? m_pApnList->currentItem() : nullptr;
    if (!bean || !item)
        return nullptr;
    return bean->m_ApnMap.value(item->data(Qt::UserRole).toInt(), nullptr);
}

// Marks the default row, makes it the current one and returns the number of rows. Without a known
// default it returns -1 and leaves the list as it is. Callers that want to keep the user's row
// have to select it again afterwards.
int OvFormConnectSetting::DisplayDefaultApn()
{
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (!bean || bean->m_CurrentApn.getID() == -1 || !m_pApnList)
        return -1;
    if (auto *edit = findChild<QLineEdit *>(QStringLiteral("lineEditDefaultApn")))
        edit->setText(bean->m_CurrentApn.getConfigName());
    const int defaultId = bean->m_CurrentApn.getID();
    for (int row = 0; row < m_pApnList->count(); ++row) {
        QListWidgetItem *item = m_pApnList->item(row);
        const bool isDefaultRow = item->data(Qt::UserRole).toInt() == defaultId;
        setRowFont(*item, isDefaultRow);
        if (!isDefaultRow)
            continue;
        // If this row is already current, no change signal comes and slotCurrentRowChanged doesn't
        // run, so the buttons are set here as well.
        m_pApnList->setCurrentItem(item);
        SetCtrlEnabled(m_pButtonDelete, false);
        showEditWording(kViewWording);
    }
    return m_pApnList->count();
}

// An id of -1 means that nothing was picked. If the id is gone from the list, the current row
// stays as it is.
void OvFormConnectSetting::selectApnRow(int id)
{
    if (!m_pApnList || id < 0)
        return;
    for (int row = 0; row < m_pApnList->count(); ++row) {
        QListWidgetItem *item = m_pApnList->item(row);
        if (item->data(Qt::UserRole).toInt() == id) {
            if (m_pApnList->currentItem() != item)
                m_pApnList->setCurrentItem(item);
            return;
        }
    }
}

// The row number is ignored and the profile is fetched by its id. When the list is cleared there
// is no current row, and the buttons keep their state.
void OvFormConnectSetting::slotCurrentRowChanged(int)
{
    const OvApnRecord *apn = GetCurrentApn();
    if (!apn)
        return;
    if (isDefault(*apn)) {
        SetCtrlEnabled(m_pButtonDelete, false);
        showEditWording(kViewWording);
        SetCtrlEnabled(m_pButtonSetDefault, false);
        return;
    }
    SetCtrlEnabled(m_pButtonDelete, apn->getAbleDeleteFlag());
    SetCtrlEnabled(m_pButtonEdit, true);
    // A profile that can't be edited can still be opened to look at it, so the wording changes and
    // the button stays on.
    showEditWording(apn->getAbleEditFlag() ? kEditWording : kViewWording);
    // The default can be changed just while no connection exists.
    SetCtrlEnabled(m_pButtonSetDefault, connectState() == CONNECT_STATE_DISCONNECTED);
}

// Adding, editing and repeating after a refusal all open the editor through here; it blocks until
// the dialog is closed.
int OvFormConnectSetting::runEditor(OvFormApnSetting &editor)
{
    return editor.exec();
}

// A profile the database refused (a read-only folder or file) is not dropped silently.
void OvFormConnectSetting::tellNotSaved()
{
    OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_ApnNotSaved_Str")), OvMsgBoxOk);
}

void OvFormConnectSetting::tellNotDeleted()
{
    OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_ApnNotDeleted_Str")), OvMsgBoxOk);
}

int OvFormConnectSetting::askUser(const QString &wordingId)
{
    return OvFormMessageBox::Warning(GetWording(wordingId), OvMsgBoxAll);
}

void OvFormConnectSetting::slotToAddApnForm()
{
    auto *editor = qobject_cast<OvFormApnSetting *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::ApnSetting));
    if (!editor)
        return;
    // The editor is one shared form from the registry, so what an earlier use left in it has to be
    // reset before it is shown.
    editor->initFormUi();
    editor->setCurrentTabIndex(0);
    editor->InitPageForCreateApn();
    editor->SetEditApnState(true);
    editor->translateFormCtrl();
    movePopUpToMainCenter(*editor);
    if (runEditor(*editor) == QDialog::Accepted)
        submitNewApn(*editor);
    DisplayDefaultApn();
}

void OvFormConnectSetting::slotToEditApnForm()
{
    const OvApnRecord *current = GetCurrentApn();
    auto *editor = qobject_cast<OvFormApnSetting *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::ApnSetting));
    if (!current || !editor)
        return;
    // A copy: the service re-reads its profiles while the editor is open.
    const OvApnRecord profile = *current;
    editor->initFormUi();
    editor->setCurrentTabIndex(0);
    movePopUpToMainCenter(*editor);
    editor->InitPageForEditApn(&profile);
    // Any wording but the view one means that the picked profile may be changed.
    editor->SetEditApnState(m_EditWordingId != kViewWording);
    // The id comes from the copy, because the record behind the current row may be gone by now.
    if (runEditor(*editor) == QDialog::Accepted)
        submitApnEdit(*editor, profile.getID());
    DisplayDefaultApn();
}

void OvFormConnectSetting::submitNewApn(OvFormApnSetting &editor)
{
    OvServiceRasInterface *ras = getServiceConnect();
    OvApnRecord record = editor.GetApn();
    if (!ras)
        return;
    // False is a refusal on the spot, with nothing to wait for. True says that the request was
    // taken; whether it was written comes later in slotApnWritten.
    if (!ras->processAddApn(record)) {
        tellNotSaved();
        return;
    }
    // The editor keeps what the user typed until it is opened anew.
    followApnWrite(&OvFormConnectSetting::tellNotSaved, [this, editor = QPointer<OvFormApnSetting>(&editor)] {
        if (editor && runEditor(*editor) == QDialog::Accepted)
            submitNewApn(*editor);
    });
}

// The id goes along into the repeat, since another row can be current by the time the answer
// arrives. The QPointer turns null if the editor is destroyed before then, and the repeat is
// skipped.
void OvFormConnectSetting::submitApnEdit(OvFormApnSetting &editor, int id)
{
    OvServiceRasInterface *ras = getServiceConnect();
    if (!ras)
        return;
    if (!ras->processEditApn(id, editor.GetApn())) {
        tellNotSaved();
        return;
    }
    followApnWrite(&OvFormConnectSetting::tellNotSaved, [this, id, editor = QPointer<OvFormApnSetting>(&editor)] {
        if (editor && runEditor(*editor) == QDialog::Accepted)
            submitApnEdit(*editor, id);
    });
}

// Has to be called straight after the request, while the bean still holds that request's ticket. A
// second call replaces what the first one stored, so one write at a time is followed. The answer
// is queued, so it can't be handled before the ticket is stored here.
void OvFormConnectSetting::followApnWrite(void (OvFormConnectSetting::*tell)(), std::function<void()> again)
{
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    m_ApnWriteTicket = bean ? bean->m_ApnWriteTicket : 0;
    m_TellRefused = tell;
    m_AgainAfterRefusal = std::move(again);
}

void OvFormConnectSetting::slotApnWritten(int ticket, bool written)
{
    // The list is filled again from what the database holds once a write lands, which
    // can come just after the user picked a row: that row stays picked while its
    // profile is there.
    const QListWidgetItem *picked = m_pApnList ? m_pApnList->currentItem() : nullptr;
    // The id is read before the refill, which deletes the item behind the pointer.
    const int pickedId = picked ? picked->data(Qt::UserRole).toInt() : -1;
    BindApnList();
    DisplayDefaultApn();
    // Comes after DisplayDefaultApn, which has just moved the current row to the default.
    selectApnRow(pickedId);
    // The list is refreshed for any write, but the rest is for the followed one. The test for 0 is
    // needed because 0 is also what the member holds when nothing is followed, and the two would
    // match.
    if (ticket != m_ApnWriteTicket || ticket == 0)
        return;
    m_ApnWriteTicket = 0;
    // Both are taken out before they are used. The message box lets other events run, and the
    // repeat can store a new ticket and new callbacks; clearing them afterwards would wipe those.
    const auto tell = std::exchange(m_TellRefused, nullptr);
    const std::function<void()> again = std::exchange(m_AgainAfterRefusal, {});
    if (written)
        return;
    if (tell)
        (this->*tell)();
    // Empty after a deletion, which has nothing to repeat; calling an empty std::function would
    // throw.
    if (again)
        again();
}

void OvFormConnectSetting::slotDelApn()
{
    const OvApnRecord *current = GetCurrentApn();
    if (!current)
        return;
    // Copied before the question is asked: the record can be replaced while the box is open, the
    // id stays good.
    const int id = current->getID();
    // The default profile is never deleted, whatever enabled the button.
    if (!isDefault(*current) && current->getAbleDeleteFlag()
        && askUser(QStringLiteral("Warning_DeleteAPN_str")) == OvFormMessageBox::ResultAccepted) {
        OvServiceRasInterface *ras = getServiceConnect();
        // A request refused at once is reported at once; one that was taken is reported by
        // slotApnWritten if the write fails.
        if (ras && ras->processDelApn(id))
            followApnWrite(&OvFormConnectSetting::tellNotDeleted, {});
        else if (ras)
            tellNotDeleted();
    }
    DisplayDefaultApn();
}

// The row is marked again after a failure too, so the list shows the default the bean holds and
// not the one that was asked for.
void OvFormConnectSetting::slotDefaultApnSet(bool succeeded)
{
    DisplayDefaultApn();
    if (!succeeded)
        OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_Settings_Failed_Str")), OvMsgBoxOk);
}

// Stops without touching the page if the service doesn't take the request. Otherwise the buttons
// are set as for a default profile right away, and slotDefaultApnSet brings the outcome.
void OvFormConnectSetting::slotSetDefaultApn()
{
    const OvApnRecord *current = GetCurrentApn();
    OvServiceRasInterface *ras = getServiceConnect();
    if (!current || !ras || !ras->processSetDefaultApn(current->getID()))
        return;
    DisplayDefaultApn();
    showEditWording(kViewWording);
    SetCtrlEnabled(m_pButtonDelete, false);
    SetCtrlEnabled(m_pButtonSetDefault, false);
}

// Has a side effect: the row it finds becomes the current one. Of several rows with the same name,
// the first is taken.
OvApnRecord *OvFormConnectSetting::GetSelectedApn(const QString &name)
{
    if (!m_pApnList)
        return nullptr;
    for (int row = 0; row < m_pApnList->count(); ++row) {
        if (m_pApnList->item(row)->text() == name) {
            m_pApnList->setCurrentRow(row);
            return GetCurrentApn();
        }
    }
    // A name no row carries (the connect page's empty placeholder among them) names
    // no profile: the current row is not made the default in its place.
    return nullptr;
}

// Does for a profile name what slotSetDefaultApn does for the current row.
void OvFormConnectSetting::setDefaultApn(const QString &name)
{
    const OvApnRecord *apn = GetSelectedApn(name);
    OvServiceRasInterface *ras = getServiceConnect();
    if (!apn || !ras || !ras->processSetDefaultApn(apn->getID()))
        return;
    DisplayDefaultApn();
    showEditWording(kViewWording);
    SetCtrlEnabled(m_pButtonDelete, false);
}

// Switching off just stores the setting; switching on also starts a matching run, whose result
// arrives in slotAddApnByMatched.
void OvFormConnectSetting::slotClickCheckBox(bool checked)
{
    OvConfig::writeSwitch(OvConfigKey::GlobalMatchApn, checked);
    if (!checked)
        return;
    if (auto *sim = dynamic_cast<OvServiceSimcardInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceSimCard)))
        sim->processAutoMatchApn(true);
}

void OvFormConnectSetting::slotAddApnByMatched()
{
    BindApnList();
    DisplayDefaultApn();
}

// A reset can change both the profiles and the default, so the list is filled anew before the
// default is marked.
void OvFormConnectSetting::slotResetDefualtSettings()
{
    BindApnList();
    DisplayDefaultApn();
}

// Sets the buttons for the row that is current now, by the state that came with the signal, while
// the two radio buttons are set from the state in the bean.
void OvFormConnectSetting::slotConnectStatusChanged(DATA_CONNECT_STATE state)
{
    if (const OvApnRecord *apn = GetCurrentApn()) {
        if (isDefault(*apn)) {
            SetCtrlEnabled(m_pButtonDelete, false);
            SetCtrlEnabled(m_pButtonSetDefault, false);
        } else {
            SetCtrlEnabled(m_pButtonDelete, apn->getAbleDeleteFlag());
            SetCtrlEnabled(m_pButtonEdit, true);
            SetCtrlEnabled(m_pButtonSetDefault, state == CONNECT_STATE_DISCONNECTED);
        }
    }
    setFormApnConnectTypeStatus();
}

void OvFormConnectSetting::slotConnectFailed()
{
    setFormApnConnectTypeStatus();
}

// The connection type can be changed just while disconnected.
void OvFormConnectSetting::setFormApnConnectTypeStatus()
{
    const bool idle = connectState() == CONNECT_STATE_DISCONNECTED;
    SetCtrlEnabled(m_pRadioRas, idle);
    SetCtrlEnabled(m_pRadioNdis, idle);
}

void OvFormConnectSetting::showFormApnConnectType()
{
    OvServiceRasInterface *ras = getServiceConnect();
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (ras && bean) {
        // The call comes first and its result is then read from the bean. Type 1 checks Ras and 2
        // checks Ndis; another value leaves both as they are.
        ras->getDataConnectType();
        if (bean->m_DataConnectType == 1)
            SetButtonChecked(m_pRadioRas, true);
        else if (bean->m_DataConnectType == 2)
            SetButtonChecked(m_pRadioNdis, true);
    }
    setApnConnectSelectionStatus();
}

// Shown if the switch asks for it and the system is not Linux; one of the two is not enough.
void OvFormConnectSetting::setApnConnectSelectionStatus()
{
    const bool wanted = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("ConnectTypeSelection")});
    SetCtrlVisible(m_pWidgetConnectionType, wanted && OvGlobalEnv::GetCurrentOS() != kLinux);
}

// Type 1 is the fallback, also when neither button is checked. When the user picks Ndis, Qt marks
// it as checked before Ras is unchecked, so the signal from Ras already finds Ndis checked and
// stores 2.
void OvFormConnectSetting::setApnConnecType()
{
    int type = 1;
    if (!getRadioButtonCheckedState(m_pRadioRas) && getRadioButtonCheckedState(m_pRadioNdis))
        type = 2;
    if (OvServiceRasInterface *ras = getServiceConnect())
        ras->setDataConnectType(type);
}

void OvFormConnectSetting::slotConnectTypeChanged(bool)
{
    setApnConnecType();
}

void OvFormConnectSetting::movePopUpToMainCenter(OvFormBase &form)
{
    ovPlaceOverMainWindow(form);
}
