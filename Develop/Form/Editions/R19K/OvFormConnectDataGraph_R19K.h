#pragma once
// The R19K traffic graph: the base graph in the edition's larger geometry on a
// transparent background, with buttons to the connection log and the data-limit page.
#include "FormData/OvFormConnectDataGraph.h"

class QLabel;
class QPushButton;

class OvFormConnectDataGraph_R19K : public OvFormConnectDataGraph {
    Q_OBJECT
public:
    explicit OvFormConnectDataGraph_R19K(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    QColor backgroundColour() const { return m_Background; }
    QRect graphArea() const { return {m_GraphLeft, m_GraphBase - m_GraphHeight, m_GraphWidth, m_GraphHeight}; }
    QRect gaugeArea() const { return {m_FlumeLeft, m_FlumeTop, m_FlumeWidth, m_FlumeHeight}; }

public slots:
    virtual void slotGoToDataRecords();
    virtual void slotGoToLimitSetting();

protected:
    void generateFormByUiFile() override { OvFormConnectDataGraph::generateFormByUiFile(); }
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;
    void showCurrentRates(quint64 upBitsPerSecond, quint64 downBitsPerSecond) override;

private:
    QPushButton *m_pButtonRecords = nullptr;
    QPushButton *m_pButtonLimit = nullptr;
    QLabel *m_pLabelDataNote = nullptr;
    QLabel *m_pLabelCurrentRate = nullptr;
    QLabel *m_pLabelUpRate = nullptr;
    QLabel *m_pLabelDownRate = nullptr;
};
