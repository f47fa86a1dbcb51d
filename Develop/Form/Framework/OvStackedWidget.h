#pragma once
// Switches the pages of a window, addressed by form id. Either the forms are pages of
// the stacked widget and a switch selects one, or every form is a child of one
// translucent back widget (the stack's only page) and a switch shows the new form and
// hides the old one, optionally sliding both sideways over 200 ms.
#include "OvFormId.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class OvAnimationTool;
class OvFormBase;
class QStackedWidget;

class OvStackedWidget : public QObject {
    Q_OBJECT
public:
    // The initial page is built at once unless buildInitial is false (selectUnbuilt).
    explicit OvStackedWidget(FormId initial, QObject *parent = nullptr, bool buildInitial = true);
    ~OvStackedWidget() override;

    void setBackWidget(QStackedWidget *stack, bool useBackWidget);
    void addWidgetToBack(FormId id);
    void setCurrentWidgetToBack(FormId id, bool slideToLeft);
    // Makes the page the current one without building it, for a page out of sight at
    // first; buildCurrent builds it where it stands.
    void selectUnbuilt(FormId id);
    void buildCurrent();
    bool getIsSwitching() const { return m_IsSwitching; }
    FormId currentFormId() const { return m_CurrentFormId; }
    FormId preFormId() const { return m_PreFormId; }
    QWidget *backWidget() const { return m_pBackWidget; }

    void formSwitchFinished();
    bool resetAnimation();
    void formSwitchAnimation(OvFormBase &from, OvFormBase &to, bool slideToLeft);

protected:
    void customEvent(QEvent *event) override;
    // The pages on the back widget take its size whenever it changes.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent_AnimationFinished(QEvent *event);

private:
    static OvFormBase *form(FormId id);
    // Ends a running slide at once: the page it brings in stands in place, the page it
    // takes out is hidden. A switch asked during a slide starts from there.
    void finishRunningSlide();
    static bool switchOn(const QString &key);

    QPointer<QStackedWidget> m_pStackedWidget;
    QPointer<QWidget> m_pBackWidget;
    FormId m_CurrentFormId;
    FormId m_PreFormId;
    OvAnimationTool *m_AnimationTool = nullptr;
    bool m_EnableAnimation;
    bool m_EnableFormSwitchAnimation;
    bool m_IsSwitching = false;
};
