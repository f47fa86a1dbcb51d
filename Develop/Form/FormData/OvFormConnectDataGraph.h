#pragma once
// The traffic page: upload and download rate curves of the running connection on a
// scale that follows the rates, the day and month totals, and, while a data limit is
// on, a gauge of the allowance left with its warnings. Everything is read from the
// connection service's read-bean; the page keeps only the samples on screen and the
// once-only flags of the warnings.
#include "OvDataGraphRules.h"
#include "OvFormBase.h"

#include <QColor>
#include <QList>
#include <QVector>

class OvServiceRasInterface;
class QPainter;
class QWidget;

class OvFormConnectDataGraph : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormConnectDataGraph(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

    // Reads the totals, the limit and the used amount again (start and event 1972).
    virtual void loadDataFromDBAndConfig();
    virtual bool isDataLimitControl();
    virtual void setFlumeHeight(quint64 used, quint64 limit);
    virtual void showLimitWarnMsg();
    virtual void showPercentWarnMsg();
    virtual void setPercentWarnData(double usedShare);
    virtual void writeHasPercentWarnedToConfig();
    void updateRateDataList(quint64 upBitsPerSecond, quint64 downBitsPerSecond);
    void postRecordDeleteEvent();

    // What tests and the screenshots read back.
    int remainingLevel() const { return m_RemainLevel; }
    const QList<int> &upYPositions() const { return m_UpYPos; }
    const QList<int> &downYPositions() const { return m_DownYPos; }
    const QVector<int> &gridXPositions() const { return m_GridX; }
    const OvDataGraphRules::WarnState &warnState() const { return m_Warned; }

public slots:
    void slotDrawGraphOfConnectStatistics();
    void slotBreakOffConnecting();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override {}
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void customEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The user's side of the warnings: a self-closing notice and a blocking question
    // that gives 1 for yes.
    virtual void notifyUser(const QString &text);
    virtual int askUser(const QString &text);
    // The figures of the current rates (bit/s), where a page shows them; 0 and 0 when
    // no session runs.
    virtual void showCurrentRates(quint64 /*upBitsPerSecond*/, quint64 /*downBitsPerSecond*/) {}

    // Geometry of the drawing area, in its pixels, and the colour behind it: an
    // edition's page sets its own in its constructor.
    int m_FlumeHeight = 182;
    int m_FlumeTop = 20;
    int m_FlumeLeft = 25;
    int m_GraphLeft = 122;
    int m_GraphBase = 209;
    int m_GraphWidth = 248;
    int m_GraphHeight = 105;
    int m_GridStep = 10;
    int m_GridSteps = 25;
    int m_FlumeWidth = 40;
    int m_EllipseHeight = 6;
    QColor m_Background = QColor(0xff, 0xff, 0xff);

private:
    OvServiceRasInterface *ras() const;
    void initFluxGrid();
    void updateFluxMaxYData();
    void setRateYPosList();
    void setMaxFluxOrdinate();
    void setCycDataLabelsText();
    void setFlumeColor();
    QString getRemindDataTipText(quint64 used, quint64 limit);
    quint64 usedNow() const;
    void paintGraph(QPainter &painter);
    void paintGraphBack(QPainter &painter);
    void paintFlumeCylinder(QPainter &painter);
    void paintRateLine(QPainter &painter, const QList<int> &ys, const QColor &colour);

    double m_MaxRate = 0;
    OvDataGraphRules::Scale m_Scale;
    QColor m_FlumeEdge;
    QColor m_FlumeCentre;
    int m_RemainLevel = 0;
    double m_PrevUp = 0, m_CurUp = 0, m_PrevDown = 0, m_CurDown = 0;
    OvDataGraphRules::WarnState m_Warned;
    OvDataGraphRules::WarnSettings m_WarnCopies;
    QVector<int> m_GridX;
    QList<int> m_UpYPos, m_DownYPos;
    QList<double> m_UpRates, m_DownRates;

    QWidget *m_Canvas = nullptr;
    QLabel *m_LabelRateUnit = nullptr;
    QList<QLabel *> m_Ordinates;
    QLabel *m_LabelDayUp = nullptr, *m_LabelDayDown = nullptr, *m_LabelDayTime = nullptr;
    QLabel *m_LabelMonthUp = nullptr, *m_LabelMonthDown = nullptr, *m_LabelMonthTime = nullptr;
    QLabel *m_LabelRemind = nullptr;
    QLabel *m_LabelDataTip = nullptr;
};
