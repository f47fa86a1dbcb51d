#pragma once
// The search result dialog: the operators of the last search (status, name, radio
// technology, code), from which the user registers on one. During a registration the
// searching pop-up covers it and Select, Exit and Refresh wait for the outcome.
#include "OvFormBase.h"
#include "OvServiceNetworkInterface.h"

#include <string>

class OvServiceNetworkInterface;
class QTableWidget;
class QTableWidgetItem;

class OvFormSearchResult : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSearchResult(QWidget *parent = nullptr);

    void translateFormCtrl() override;

    virtual void insertNetworkSearchTableItem();
    virtual void setRegistingCtrlsEnabled(bool enabled);

    // Fills the table from the network read-bean.
    void getSearchNetworkResult();
    QString getNetworkStatus(int status);
    QString getNetworkType(const std::wstring &technology);

public slots:
    virtual void slotRefereshNetworkSearch();
    virtual void slotselectOneResult();
    virtual void slotSwitchNetworkSetting();
    virtual void slotRegisterNetworkSuceess();
    virtual void slotRegisterhNetworkFaied();
    virtual void slotSelectOneRow();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

    // A short notice (the self-closing information box); tests record it.
    virtual void notifyUser(const QString &wordingId);

    static OvServiceNetworkInterface *getServiceNetwork();
    void setNetworkSearchTableHeader();
    void startRegisterNetwork();
    void finishRegisterNetwork();
    // The notice of a registration that succeeded: the chosen operator's when this page
    // asked for one, the automatic selection's otherwise (the settings' Automatic).
    QString registeredWordingId();

    bool m_OperatorChosen = false; // a registration this page asked for is under way

private:
    QPushButton *m_Close = nullptr;
    QPushButton *m_Refresh = nullptr;
    QPushButton *m_Select = nullptr;
    QPushButton *m_Exit = nullptr;
    QTableWidget *m_Table = nullptr;
    QLabel *m_Title = nullptr;
    QTableWidgetItem *m_Headers[4] = {};
    bool m_ForbiddenNetAllowed = false;
};
