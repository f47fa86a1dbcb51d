#pragma once
// The capacity page (form 16): how full the SIM phonebook and the PC store are, as
// text and as two bar graphs. The bars are drawn into pictures when the counts, the
// SIM part's visibility or the page's size change; painting only shows them (setting
// a label's picture while painting would schedule the next paint, without end).
#include "OvCapacityBar.h"
#include "OvFormBase.h"

#include <QImage>

class OvServiceBase;

class OvFormContactCapacity : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormContactCapacity(QWidget *parent = nullptr);
    ~OvFormContactCapacity() override;

    void translateFormCtrl() override;

    static OvServiceBase *getServicePhoneBook();
    void initCapacityGraphImage();
    void setPhonebookMemoryInfo();
    void paintPCCapicityGraph(double ratio);
    void paintSimCapicityGraph(double ratio);

    // Bar columns between head and tail for a fill ratio: the space left of the
    // background, times the ratio, rounded up.
    static int barColumns(int backgroundWidth, int headWidth, int tailWidth, double ratio);

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void resizeEvent(QResizeEvent *event) override;

public slots:
    virtual void slotUpdateContactNum();
    virtual void slotSimStatusReady();
    virtual void slotDeviceStatusChanged();
    virtual void slotBackToPBMainForm();

private:
    // Draws both bars from the read-bean's counts and hands them to their labels.
    void drawGraphs();
    void paintGraph(QImage &canvas, QLabel *label, int count, double ratio);
    void setSimPartVisible(bool visible);

    QLabel *m_pLabelTitle = nullptr;
    QLabel *m_pLabelSim = nullptr;
    QLabel *m_pLabelPc = nullptr;
    QLabel *m_pLabelSimGraph = nullptr;
    QLabel *m_pLabelPcGraph = nullptr;
    QPushButton *m_pButtonBack = nullptr;
    QImage m_SimCanvas;
    QImage m_PcCanvas;
    OvCapacityBar m_Graph;
};
