#pragma once
// The Quenta network tab: the R19K tab with four fixed radio modes (GSM only, GSM
// preferred, WCDMA only, WCDMA preferred) and no bands.
#include "OvFormNetworkSetting_R19K.h"

class OvFormNetworkSetting_Quenta : public OvFormNetworkSetting_R19K {
    Q_OBJECT
public:
    explicit OvFormNetworkSetting_Quenta(QWidget *parent = nullptr) : OvFormNetworkSetting_R19K(parent) {}

    void translateFormCtrl() override;
    void setFormNetworkMode() override;
    KIV_RAX_PREF_MODE getNetworkPrefMode() override;
    static QStringList modeCaptions();

public slots:
    void initModePreference() override;

protected:
    void initFormCtrl() override;
};
