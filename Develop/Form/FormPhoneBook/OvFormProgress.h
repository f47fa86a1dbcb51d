#pragma once
// The progress window of bulk operations (paste, delete and import of contacts, bulk
// SMS operations): one bar, filled from the phonebook and SMS read-beans, in percent,
// or counting rows ("1500 / 100000") where the operation counts them (a message
// restore, which the Cancel button then stops). The page that sees an operation start
// shows it; it hides itself at 100 %, when a store is full and when the operation ends.
#include "OvFormBase.h"

class QProgressBar;
class QPushButton;

class OvFormProgress : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormProgress(QWidget *parent = nullptr);
    ~OvFormProgress() override;

    // The title and the line under it; the bar has no text of its own.
    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }

    // Sets the bar and repaints it at once: a synchronous operation on the GUI thread
    // gives the event loop no chance to paint in between, and processing events here
    // would let device events run inside that operation.
    void setProgressBarValue(int value);
    int progressValue() const;

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void hideEvent(QHideEvent *event) override;

public slots:
    virtual void slotPbProgressStarted();
    virtual void slotPbProgressValueChanged();
    virtual void slotSmsProgressValueChanged();
    virtual void slotWarningSimMemoryFull();
    virtual void slotWarningPCMemoryFull();
    virtual void slotContactsPasteFinished();
    void slotCancel();

private:
    void showCount(int done, int total);

    QProgressBar *m_pProgressBar = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
};
