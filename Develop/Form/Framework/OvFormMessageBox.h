#pragma once
// The program's only message dialog: warnings that ask (blocking), notices that close
// themselves after a display time, and the notices of a new SMS or a status report.
// Three instances (form ids 56, 57 and 58) share one object name and .ui file, so a
// notice never replaces a question on screen. Reached only through the class-level
// entry points.
//
// While a box waits for the user's answer, a warning with only OK or a notice asked of
// it waits its turn and shows once the box is free, one after another in the order
// asked; asking again a text that shows or waits is told once. A question (more than
// OK) asked then cannot be answered and is refused at once, leaving the box as it is.
#include "OvFormBase.h"

#include <optional>

#include <QDeadlineTimer>
#include <QPixmap>
#include <QStringList>

class QLabel;
class QPushButton;

// Bits of the buttons shown: 1 OK, 2 Cancel, 4 Close, 8 all three.
enum OvMsgBoxButtonType : int {
    OvMsgBoxNone = 0,
    OvMsgBoxOk = 1,
    OvMsgBoxCancel = 2,
    OvMsgBoxClose = 4,
    OvMsgBoxOkClose = 5,
    OvMsgBoxAll = 8,
};
// A page's self-closing notice: its buttons and how long it stays up.
inline constexpr int kNoticeButtons = OvMsgBoxOkClose;
inline constexpr int kNoticeMs = 3000;
// 0: the buttons keep the form's own texts; 1: OK and Cancel read Yes and No.
enum OvMsgBoxWordingType : int { OvMsgBoxWordingForm = 0, OvMsgBoxWordingYesNo = 1 };

class OvFormMessageBox : public OvFormBase {
    Q_OBJECT
public:
    // Results of the blocking entry points.
    enum { ResultAccepted = 1, ResultRejected = 2 };

    explicit OvFormMessageBox(OvFormBase *parent = nullptr);

    static int Warning(const QString &text, int buttons, OvMsgBoxWordingType wordingType = OvMsgBoxWordingForm,
                       FormId formId = OvForms::MessageBox);
    static int Warning(const QString &text, const QString &title, int buttons, OvMsgBoxWordingType wordingType);
    static int WarningWithTimeOut(const QString &text, int buttons, OvMsgBoxWordingType wordingType, int ms);
    static void Information(const QString &text, int buttons, int ms);
    static void informSmsMessage(const QString &text, FormId formId, int ms);
    static void informSmsMessageWithPic(const QString &text, QPixmap pixmap, FormId formId, int ms);
    static void InformNewSms(const QString &text);
    static void InformSentReport(const QString &text);
    static void informNewSmsWithPic(const QString &text, QPixmap pixmap);
    static void EndModel();

    // Every display time is multiplied by this factor (1 by default); tests shorten them.
    static void SetTimeScale(double scale);
    // The texts the boxes showed last, the oldest first (at most 16): a notice
    // that closed on its own timer can still be told (the test hook reads it).
    static QStringList RecentTexts();
    // How often a box was closed other than by its own timer (a button, a key, the
    // program): the test hook reads it to know a click closed the box even when the
    // next notice takes its place at once.
    static int ClosedCount();

    void translateFormCtrl() override;
    void setButtons(int buttons);
    void setButtonVisible(QAbstractButton *button, bool visible);
    void showAllButton();
    void hideAllButton();
    void setMessageText(const QString &text);
    void setMessageBoxTitel(const QString &text);
    void setWordingType(OvMsgBoxWordingType type) { m_WordingType = type; }
    void setTimeout(unsigned ms);
    static void setMessageBoxDisplayTime(OvFormMessageBox &box, int ms);
    void killTimerWhenClose();
    void killTimerWhenWarningFormShow() { killTimerWhenClose(); }
    void moveToMainWindowCenter();
    void setContactPic(QPixmap &pixmap);
    // Clears the picture; the label takes no room while it shows none.
    void clearContactPic();
    void setTransparentBackground(bool on);

    int timerId() const { return m_TimerId; }
    // Milliseconds until a notice closes itself; -1 when it does not.
    qint64 selfCloseLeftMs() const { return m_TimerId != 0 ? m_SelfCloseAt.remainingTime() : -1; }
    QString messageText() const;

public slots:
    virtual void slotReject();
    virtual void slotAccept();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;
    void timerEvent(QTimerEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static OvFormMessageBox *box(FormId id);
    static int runBlocking(OvFormMessageBox &box);
    // The common steps of the warnings; no title change when title is null.
    static OvFormMessageBox *prepareWarning(OvFormMessageBox *form, const QString &text, int buttons,
                                            OvMsgBoxWordingType wordingType, const QString *title);
    // What a box shows once it is free: a warning waits for the user's answer; a
    // notice closes itself after ms (none: a button or EndModel closes it), unless it
    // may stay and the box is configured to keep notices up.
    struct KeptNotice {
        QString text;
        int buttons = OvMsgBoxOk;
        OvMsgBoxWordingType wordingType = OvMsgBoxWordingForm;
        std::optional<QString> title;
        bool isWarning = true;
        int ms = 0;
        bool mayStay = false;
    };
    // True when the box waits for an answer: the notice waits its turn (or was already
    // showing or waiting) and must not touch the box now.
    static bool keepForLater(FormId formId, const KeptNotice &notice);
    // Shows the first notice kept, once the box is neither answering nor showing.
    void showKept();

    QPushButton *m_pButtonOK = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonClose = nullptr;
    QLabel *m_pLabelMessage = nullptr;
    QLabel *m_pLabelTitle = nullptr;
    QLabel *m_pLabelContactPic = nullptr;
    OvMsgBoxWordingType m_WordingType = OvMsgBoxWordingForm;
    int m_TimerId = 0;
    QDeadlineTimer m_SelfCloseAt;
    bool m_IsDisplayAlways = false;
    bool m_ClosingByItself = false; // its time ran out: no click of the user closed it
    bool m_Answering = false;       // a warning waits for the user's answer
    QList<KeptNotice> m_Kept;       // notices asked meanwhile, in their order

    static double m_TimeScale;
    static QStringList m_RecentTexts;
    static int m_ClosedCount;
};
