#pragma once
// The R19K APN list (the connection tab of the settings page): the profiles as a plain
// list; the mouse over a profile brings a small toolbar beside it (set default, edit,
// delete, view), enabled by the profile's flags and the connection state. Adding,
// editing and viewing run the editor as a page of the settings module.
#include "FormConnect/OvFormConnectSetting.h"
#include "OvFormToolbar.h"

#include <QModelIndex>
#include <QStringList>

class QAbstractItemModel;

class OvFormConnectSetting_R19K : public OvFormConnectSetting {
    Q_OBJECT
public:
    enum ApnToolItem { ToolSetDefault, ToolEdit, ToolDelete, ToolView, ToolCount };

    explicit OvFormConnectSetting_R19K(QWidget *parent = nullptr);

    void translateFormCtrl() override;
    OvApnRecord *GetCurrentApn() override;

    // The toolbar's state for a profile id: four "TRUE"/"FALSE" (set default, edit,
    // delete, view); empty when no profile is under the mouse.
    virtual void setApnListToolStatus(int id);
    QStringList toolStatus() const { return m_ToolStatus; }
    // The toolbar's pictures for a state (the disabled view button keeps its picture).
    static QStringList toolPictures(const QStringList &status);
    static QStringList toolHoverPictures();
    OvFormToolbar *toolbar() const { return m_pToolbar; }
    int defaultApnId() const { return m_DefaultApnId; }
    bool isSupportResetDefault() const;
    void showApnlistToolBarStatus();
    void setApnListToolBarTip();
    void initFormToolBar();

public slots:
    void slotToAddApnForm() override;
    void slotToEditApnForm() override;
    void slotResetDefualtSettings() override;
    virtual void slotToViewApnForm();
    virtual void slotAPNListWidgetEntered(const QModelIndex &index);
    virtual void slotRefreshDefaultApnList();
    void slotToMainSettingForm();
    void slotApnListDoubleClicked(const QModelIndex &index);
    void slotDealWithAPNListAction(ToolbarItem item, QModelIndex index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void generateFormByUiFile() override { OvFormConnectSetting::generateFormByUiFile(); }
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

private:
    // Runs the editor on the profile under the mouse; stores what it accepts.
    void runEditorOn(bool editable, const QString &titleId);
    OvFormApnSetting *preparedEditor() const;
    void selectSettingModulePage(int formId) const;

    OvFormToolbar *m_pToolbar = nullptr;
    QStringList m_ToolTips;
    // The profile under the mouse.
    int m_HoverRow = -1;
    int m_HoverColumn = -1;
    const QAbstractItemModel *m_pHoverModel = nullptr;
    int m_DefaultApnId = -1;
    QStringList m_ToolStatus;
    QPushButton *m_pButtonImport = nullptr;
    QPushButton *m_pButtonExport = nullptr;
    QPushButton *m_pButtonBack = nullptr;
    QLabel *m_pLabelConnectionSettings = nullptr;
    QLabel *m_pLabelConfig = nullptr;
};
