#pragma once
// How full the two message stores are: the local store and the SIM, each as a line of
// text and a bar drawn from four skin pictures (background, head, one column of the
// filled part repeated, tail). Recomputed on every paint from the current counts.
#include "OvCapacityBar.h"
#include "OvFormBase.h"

#include <QImage>

class QLabel;
class QPushButton;

class OvFormSmsCapacity : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSmsCapacity(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

    void initCapacityGraphImage();
    void initPcAndSimCapicityGraph();
    void setSIMSmsCapacityCount();
    void setDatabaseCapacity();
    void paintPCSMSCapicityGraph(double ratio);
    void paintSimSMSCapicityGraph(double ratio);
    // Bar columns of the filled part for a fill ratio (0 for an empty store).
    int barColumns(double ratio, int count) const;

public slots:
    virtual void slotSmsCountChanged();
    virtual void slotSmsCapacityBack();
    virtual void slotSimRemoved();
    virtual void slotSimSMSReaded();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void paintEvent(QPaintEvent *event) override;
    void paintGraph(QImage &canvas, QLabel *label, double ratio, int count);

    QLabel *m_pLabelCapacitySIM = nullptr;
    QLabel *m_pLabelCapacityPC = nullptr;
    QLabel *m_pLabelSimGraph = nullptr;
    QLabel *m_pLabelPcGraph = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QImage m_SimCanvas;
    QImage m_PcCanvas;
    OvCapacityBar m_Graph;
};
