#pragma once
// The home page: shown as a page of a main window. Where its .ui file holds the
// overview (base and R19K windows) it tells at a glance how the modem stands: the
// network with its signal, the internet connection with its time, unread messages and
// missed calls, each with a button to its page. The Quenta edition derives from it
// with a page of its own (no overview widgets: nothing of this runs there).
#include "OvFormBase.h"

#include <initializer_list>

class QLabel;
class QPushButton;

class OvFormHome : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormHome(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

public slots:
    // Fills the overview from what the services hold now.
    void slotRefreshOverview();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void showEvent(QShowEvent *event) override;

private:
    bool hasOverview() const { return m_pLabelNetworkName != nullptr; }
    // The main window's first shown function button of those named; null when none.
    QPushButton *mainButton(std::initializer_list<const char *> names) const;
    void openPage(std::initializer_list<const char *> buttons, const char *slotWhenNew, bool hasNew);

    QLabel *m_pLabelNetworkName = nullptr;
    QLabel *m_pLabelNetworkDetail = nullptr;
    QLabel *m_pLabelConnectionState = nullptr;
    QLabel *m_pLabelConnectionDetail = nullptr;
    QLabel *m_pLabelMessagesCount = nullptr;
    QLabel *m_pLabelCallsCount = nullptr;
    QPushButton *m_pButtonConnection = nullptr;
    QPushButton *m_pButtonMessages = nullptr;
    QPushButton *m_pButtonCalls = nullptr;
};
