#pragma once
// The common base of every window, dialog and page. A form's content is a Qt Designer
// .ui file loaded at run time (found through OvConfig.xml, section UiFileConfig, by the
// form's object name), bound to the form by object name and translated by wording ids.
// Build steps run once, in a fixed order: generate, bind widgets, bind slots, bind the
// read-beans' signals, initialise controls, translate. Every helper here does nothing
// for a missing widget, so a form whose .ui file lacks a widget keeps working.
#include "OvAnimationType.h"
#include "OvFormId.h"
#include "OvLimitChar.h"
#include "OvLog.h"

#include <QDialog>
#include <QPoint>
#include <QStringList>
#include <QVector>

class OvAnimationTool;
class OvServiceConnectBeanForUiRead;
class OvServiceMainBeanForUiRead;
class OvServiceNetCardBeanForUiRead;
class OvServiceNetworkBeanForUiRead;
class OvServicePhoneBookBeanForUiRead;
class OvServiceSimCardBeanForUiRead;
class OvServiceSmsBeanForUiRead;
class OvServiceStkBeanForUiRead;
class OvServiceSystemSettingBeanForUiRead;
class OvServiceUpdateBeanForUiRead;
class OvServiceUssdBeanForUiRead;
class OvServiceVoiceBeanForUiRead;
class OvServiceWifiConnectBeanForUiRead;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QUrl;

// What happens when a running fade-out ends.
enum BehaviorAfterFadeOut { FadeOutNothing = 0, FadeOutReject = 1, FadeOutAccept = 2 };

class OvFormBase : public QDialog {
    Q_OBJECT
    // True from the start of the form's animation until its end has been handled: a
    // click meant to start another one is only taken after that.
    Q_PROPERTY(bool animating READ isAnimating)
public:
    explicit OvFormBase(QWidget *parent = nullptr);
    ~OvFormBase() override;

    virtual void initFormUi();
    // True once initFormUi has built the form from its .ui file.
    bool isBuilt() const { return m_HasInit; }
    virtual bool isWordingChange() { return m_WordingChanged; }
    virtual void translateFormCtrl() = 0;
    virtual bool formShouldClose() { return true; }
    virtual void DoFormClose() {}

public slots:
    virtual void slotDefaultLanguageChanged();

public:
    // ---- .ui file
    virtual QString GetUiFile() const;
    bool checkUiFileExists(QString &path) const;
    bool LoadUiFile(const QString &path);
    bool attachForm(QWidget *root);
    bool addLayoutForm(QWidget *root);
    bool addChildForm(QWidget *root);
    QWidget *uiRootWidget() const { return m_UiRootWidget; }

    // ---- translation
    virtual QString GetWording(const QString &id);
    void SetCtrlWording();
    void setFormChildWording(const QString &id);
    static QString parseObjectName(const QString &id);
    QWidget *findFormChild(const QString &id) const;
    static void setFormChildText(QWidget *widget, const QString &text);
    static void setFormChildToolTip(QWidget *widget, const QString &text);
    void setAlignmentAccordCurLan();

    // ---- animations
    bool animationSwitch(const QString &key) const;
    bool resetAnimation();
    void formFadeIn();
    bool playFadeOutAnimation(BehaviorAfterFadeOut behavior);
    void closeDiagWithAccept();
    void closeDiagWithReject();
    void deleteAnimation(AnimationType type);
    void menuZoom(QMenu *menu);
    void buttonCenterZoom(QPushButton *button, QPoint centre, QSize size);
    void playMinimizeAnimation();
    void doMinimizeAnimation(int durationMs);
    OvAnimationTool *currentAnimation() const { return m_AnimationTool; }
    bool isAnimating() const { return m_AnimationTool != nullptr; }

    // ---- window behaviour
    void centerWindow();
    void showModal();
    void EnableDrag(bool enable) { m_DragEnabled = enable; }
    bool isDragEnabled() const { return m_DragEnabled; }
    static bool isResponseDeleteKey(QKeyEvent *event, bool flag);
    void installCtrlToEventFilter(QWidget *widget, bool mouseTracking);
    static void openUrlForDiffOS(const QUrl &url);
    // "objectName=<name> <message>" into "Form.log".
    void WriteLog(const QString &message, Ov_LOG_LEVEL level = Ov_LOG_DEBUG) const;

    // ---- fonts of enabled and disabled controls
    static QStringList getFontInfo(const QString &key);
    static QString getFontWidgetClass();
    static void setFontForDiffEnabledStatus(QWidget *widget, const QStringList &list);
    static void SetCtrlEnabled(QWidget *widget, bool enabled);
    void setInitFontForDiffEnabledStatus();

    // ---- input checks
    static void setLimitChar(QLineEdit *edit, Input_Check_Type type);
    static void validateContentInput(QTextEdit *edit, Input_Check_Type type, const QString &wordingId);
    static void validateContentInput(QLineEdit *edit, Input_Check_Type type, const QString &wordingId);

    // ---- read-beans of the services
    static OvServiceMainBeanForUiRead *getMainReadBean();
    static OvServiceNetworkBeanForUiRead *getNetworkReadBean();
    static OvServiceSimCardBeanForUiRead *getSimCardReadBean();
    static OvServiceNetCardBeanForUiRead *getNetCardReadBean();
    static OvServiceConnectBeanForUiRead *getConnectReadBean();
    static OvServiceSmsBeanForUiRead *getSmsReadBean();
    static OvServicePhoneBookBeanForUiRead *getPhoneBookReadBean();
    static OvServiceUssdBeanForUiRead *getUssdReadBean();
    static OvServiceStkBeanForUiRead *getStkReadBean();
    static OvServiceVoiceBeanForUiRead *getVoiceReadBean();
    static OvServiceSystemSettingBeanForUiRead *getSystemSettingReadBean();
    static OvServiceUpdateBeanForUiRead *getUpdateReadBean();
    static OvServiceWifiConnectBeanForUiRead *getWifiReadBean();

    // ---- widget helpers (nothing for a null widget)
    static void SetButtonText(QAbstractButton *button, const QString &text);
    static void SetCheckBoxText(QCheckBox *box, const QString &text);
    static void SetLabelText(QLabel *label, const QString &text);
    static void setLineEditText(QLineEdit *edit, const QString &text);
    static void setTextEditText(QTextEdit *edit, const QString &text);
    static void setActionText(QAction *action, const QString &text);
    static void SetButtonToolTip(QAbstractButton *button, const QString &text);
    static void SetLabelToolTip(QLabel *label, const QString &text);
    static void setWidgetToolTip(QWidget *widget, const QString &text);
    static void SetLabelPixmap(QLabel *label, const QPixmap &pixmap);
    static void clearLabel(QLabel *label);
    static void SetButtonChecked(QAbstractButton *button, bool checked);
    static void setCheckBoxState(QCheckBox *box, bool checked);
    static bool getButtonChecked(QAbstractButton *button);
    static bool getCheckBoxState(QCheckBox *box);
    static bool getRadioButtonCheckedState(QRadioButton *button);
    static void SetCtrlVisible(QWidget *widget, bool visible);
    // Scrolls the page area that holds the widget until the widget is in sight (once the
    // layout has placed it), as for a button that a choice has just brought up.
    static void bringIntoView(QWidget *widget);
    static void setActionVisble(QAction *action, bool visible);
    static void setActionEnable(QAction *action, bool enabled);
    static void setTextEditEnabled(QTextEdit *edit, bool enabled);
    static void SetLineEditClear(QLineEdit *edit);
    static void clearLineEdit(QLineEdit *edit);
    static void clearTextEdit(QTextEdit *edit);
    static void clearComboBox(QComboBox *box);
    static QString getLineEditText(QLineEdit *edit);
    static QString getTextEditText(QTextEdit *edit);
    static void setLineEditReadOnly(QLineEdit *edit, bool readOnly);
    static void setTextEditReadOnly(QTextEdit *edit, bool readOnly);
    static void insertComboBoxItems(QComboBox *box, int index, const QStringList &items);
    static int findComboBoxText(QComboBox *box, const QString &text);
    static void setComboBoxCurrentIndex(QComboBox *box, int index);
    static int getComboBoxCurrentIndex(QComboBox *box);
    static void setWidgetStyleSheet(QWidget *widget, const QString &text);
    static void setWidgetFocusPolicy(QWidget *widget, Qt::FocusPolicy policy);
    static void setWidgetContextMenuPolicy(QWidget *widget, Qt::ContextMenuPolicy policy);
    static void setWidgetFocus(QWidget *widget);
    static void setInstallEventFilter(QObject *target, QObject *filter);

    // Looks a descendant up by object name and type; null when missing.
    template <class W>
    W *child(const char *name) const
    {
        return findChild<W *>(QString::fromLatin1(name));
    }

protected:
    virtual void generateFormByUiFile() = 0;
    virtual void bindFormCtrlToWidget() = 0;
    virtual void bindCtrlSlot() = 0;
    virtual void bindServiceSignal() = 0;
    virtual void initFormCtrl() = 0;
    virtual void customEvent_AnimationFinished(QEvent *event);
    virtual bool isUIShowBySelf() { return true; }

    // The usual generate step: log "<className>::GenerateFormCtrl  uiFile=<path>", load
    // the file, log failedLine when that fails.
    bool generateFromUiFile(const QString &className, const QString &failedLine);

    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    QWidget *m_UiRootWidget = nullptr;
    bool m_IsFirstShow = true;
    OvAnimationTool *m_AnimationTool = nullptr;
    QVector<OvAnimationTool *> m_BtnZoomAnimations;
    bool m_EnableAnimation = false;
    bool m_EnableFadeAnimation = false;
    bool m_EnableMenuAnimation = false;
    bool m_EnableBtnCenterZoom = false;
    bool m_HasInit = false;
    QPoint m_DragOffset;
    bool m_IsDragging = false;
    bool m_DragEnabled = false;
    bool m_WordingChanged = false;
    BehaviorAfterFadeOut m_FadeOutBehavior = FadeOutNothing;

    static QStringList m_FontInfoEnabled;
    static QStringList m_FontInfoDisabled;
    static QString m_FontWidgetClass;
};
