#pragma once
// The R19K settings page: a strip of four or five picture tabs (connection, security,
// network, alerts and, when configured, software update) beside the stack of their
// pages. The strip's picture marks the shown tab; the clicked tab's button shows its
// "_on" picture. Opens on the connection page.
#include "FormSetting/OvFormSetting.h"

class QWidget;

class OvFormSetting_R19K : public OvFormSetting {
    Q_OBJECT
public:
    enum SettingTab { TabConnection, TabSecurity, TabNetwork, TabAlert, TabUpdate, TabCount };

    explicit OvFormSetting_R19K(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    void initStackedFormSettings() override;
    // Whether the update tab is shown (the update read-bean's flag).
    bool displayUpdateSettings() const;

    // The strip's picture for a tab, with or without the update tab.
    static QString tabStripPicture(SettingTab tab, bool updateShown);
    // The style sheet of the strip showing a picture.
    static QString tabStripStyle(const QString &picture);
    // The style sheet of a tab button, with its "on" picture or its normal one.
    static QString tabButtonStyle(SettingTab tab, bool on);
    static const char *tabButtonName(SettingTab tab);

public slots:
    void slotSwitchToConnectSettingForm() override;
    void slotSwitchToSecuritySettingForm() override;
    void slotSwitchToUpdateSettingForm() override;
    void slotSwitchToNetworkSettingForm() override;
    void slotSwitchToAlertSettingForm() override;

    virtual void slotChangeSecuritySettingButtonStyle();
    virtual void slotChangeConnectSettingButtonStyle();
    virtual void slotChangeNetworkSettingButtonStyle();
    virtual void slotChangeAlertSettingButtonStyle();
    virtual void slotChangeUpdateSettingButtonStyle();

protected:
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override { OvFormSetting::bindServiceSignal(); }
    void initFormCtrl() override;

private:
    void setTabStripPicture(SettingTab tab);
    void markTabButton(SettingTab clicked);

    QWidget *m_pWidgetLeftSide = nullptr;
    QPushButton *m_pTabButtons[TabCount] = {};
};
