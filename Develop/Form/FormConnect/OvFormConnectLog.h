#pragma once
// The connection log page (form 6): the connections of a date range with their times,
// durations and volumes, the totals of every stored connection, and deleting some or
// all of them. The rows live in the connection read-bean's model; the service fills it.
#include "OvFormBase.h"

#include <QItemDelegate>

class OvServiceRasInterface;
class QDateEdit;
class QItemSelection;
class QLabel;
class QPushButton;
class QTableView;

// Paints the cells: times as "yyyy-MM-dd hh:mm:ss" (date over hour), durations as h:mm:ss (or in
// started quarter hours when PublicConfig/TimeMode says so), volumes in 1024 steps.
class OvConnectLogDelegate : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    // The cell's text as painted: cellText, a time's date and hour on two lines.
    static QString shownText(const QModelIndex &index);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // As wide as the painted text, not the model's raw value.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The text a cell shows; empty for the columns painted the default way.
    static QString cellText(const QModelIndex &index);
    static QString volumeText(const QVariant &value);
};

// Paints the header titles from their wordings.
class OvConnectLogHeaderDelegate : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class OvFormConnectLog : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormConnectLog(QWidget *parent = nullptr);
    ~OvFormConnectLog() override;

    void translateFormCtrl() override;

public slots:
    virtual void slotBackToPreForm();
    virtual void slotDeleteRecord();
    virtual void slotClearRecords();
    virtual void slotSelectRecord();
    virtual void slotTableViewItemChanged();
    virtual void slotUpdateDelButtonStatus(const QItemSelection &selection);
    virtual void slotFromDateChanged();
    virtual void slotToDateChanged();

public:
    OvServiceRasInterface *getServiceConnect() const;
    virtual void refreshTotalLabel();
    virtual void postRecordDeleteEvent();
    virtual void loadRecordFormDateToDate();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;
    bool eventFilter(QObject *object, QEvent *event) override;

    // The delete questions; only 1 counts as yes. Tests answer them themselves.
    virtual int askUser(const QString &wordingId);
    void setHeaderTitles();

    OvConnectLogDelegate *m_pCellDelegate = nullptr;
    OvConnectLogHeaderDelegate *m_pHeaderDelegate = nullptr;
    int m_HeaderSectionWidth = 111;

    QTableView *m_pTable = nullptr;
    QPushButton *m_pButtonReturn = nullptr;
    QPushButton *m_pButtonClear = nullptr;
    QPushButton *m_pButtonDelete = nullptr;
    QLabel *m_pLabelDataValue = nullptr;
    QLabel *m_pLabelTimeValue = nullptr;
    QDateEdit *m_pDateFrom = nullptr;
    QDateEdit *m_pDateTo = nullptr;
};
