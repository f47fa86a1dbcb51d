// Build steps, .ui loading, translation, animations and window behaviour of every form.
#include "OvFormBase.h"

#include "OvAnimationFinishedEvent.h"
#include "OvAnimationTool.h"
#include "OvFormMessageBox.h"
#include "OvConfigValue.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "OvUiFileLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

// The font settings are shared by all forms and read again by each form's constructor, so the
// newest form's reading counts for the older ones too.
QStringList OvFormBase::m_FontInfoEnabled;
QStringList OvFormBase::m_FontInfoDisabled;
QString OvFormBase::m_FontWidgetClass;

namespace {

const QString kFormLog = QStringLiteral("Form.log");
constexpr int kFadeMs = 300;
constexpr int kMainFormFirstFadeMs = 1000;
// Events of this type are cast to OvAnimationFinishedEvent with no other check, so nothing else
// may be sent to a form under this number.
constexpr QEvent::Type kAnimationFinished = QEvent::Type(1971);

} // namespace

OvFormBase::OvFormBase(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(OvGlobalEnv::getAppName());
    m_EnableAnimation = animationSwitch(QStringLiteral("EnableAnimation"));
    m_FontInfoEnabled = getFontInfo(QStringLiteral("FontInfoEnabled"));
    m_FontInfoDisabled = getFontInfo(QStringLiteral("FontInfoDisabled"));
    m_FontWidgetClass = getFontWidgetClass();
}

OvFormBase::~OvFormBase()
{
    // Tools handed to deleteLater() have already left both members, so none is deleted twice here.
    delete m_AnimationTool;
    qDeleteAll(m_BtnZoomAnimations);
}

void OvFormBase::initFormUi()
{
    WriteLog(QStringLiteral("OvFormBase::InitFormUi enter"));
    if (m_HasInit) {
        WriteLog(QStringLiteral("OvFormBase::InitFormUi m_HasInit=true"));
        return;
    }
    generateFormByUiFile();
    bindFormCtrlToWidget();
    bindCtrlSlot();
    bindServiceSignal();
    initFormCtrl();
    translateFormCtrl();
    if (OvServiceSystemSettingBeanForUiRead *bean = getSystemSettingReadBean())
        connect(bean, &OvServiceSystemSettingBeanForUiRead::signalLanguageChanged, this,
                &OvFormBase::slotDefaultLanguageChanged, Qt::UniqueConnection);
    m_HasInit = true;
    WriteLog(QStringLiteral("OvFormBase::InitFormUi leave"));
}

void OvFormBase::slotDefaultLanguageChanged()
{
    // Marks the form without touching its widgets; showEvent() does the translation at the next
    // show.
    m_WordingChanged = true;
}

bool OvFormBase::generateFromUiFile(const QString &className, const QString &failedLine)
{
    const QString path = GetUiFile();
    WriteLog(className + QStringLiteral("::GenerateFormCtrl  uiFile=") + path);
    if (LoadUiFile(path))
        return true;
    WriteLog(failedLine);
    return false;
}

// ---- .ui file

QString OvFormBase::GetUiFile() const
{
    // The configuration maps the form's object name to its file. An empty result means that no
    // entry exists or that its file was not found.
    QString path = OvConfig::text({QStringLiteral("UiFileConfig"), objectName()});
    return checkUiFileExists(path) ? path : QString();
}

bool OvFormBase::checkUiFileExists(QString &path) const
{
    if (path.isEmpty())
        return false;
    // The path is tried as given first, then below the folder of the .ui files. It is rewritten in
    // place, so the caller goes on with the path that was found, and has a changed path even when
    // the answer is false.
    if (!QFileInfo(path).isFile())
        path = OvGlobalEnv::GetUiFileAbsolutePath() + QDir::separator() + path;
    return QFileInfo(path).isFile();
}

bool OvFormBase::LoadUiFile(const QString &path)
{
    // A copy, because the check rewrites its argument while the log lines should show the path
    // that was asked for.
    QString checked = path;
    if (!checkUiFileExists(checked)) {
        WriteLog(QStringLiteral("OvFormBase::LoadUiFile  %1 not exist").arg(path));
        m_UiRootWidget = nullptr;
        return false;
    }
    QFile file(checked);
    if (!file.open(QIODevice::ReadOnly)) {
        WriteLog(QStringLiteral("OvFormBase::LoadUiFile  %1 not exist").arg(path));
        m_UiRootWidget = nullptr;
        return false;
    }
    m_UiRootWidget = OvUiFileLoader::load(&file, this);
    attachForm(m_UiRootWidget);
    file.close();
    return true;
}

bool OvFormBase::attachForm(QWidget *root)
{
    if (!root) {
        WriteLog(QStringLiteral("OvFormBase::AttachForm w is null"));
        return false;
    }
    // A root with a layout is put into the form's layout and follows its size; one without keeps
    // its designed size, and the form is resized to match.
    return root->layout() ? addLayoutForm(root) : addChildForm(root);
}

bool OvFormBase::addChildForm(QWidget *root)
{
    if (!root) {
        WriteLog(QStringLiteral("OvFormBase::AddChildForm w is null"));
        return false;
    }
    // A form loaded with this as its parent is a child already. Setting the same
    // parent again would unpolish and polish again every widget the load showed
    // (a page of a stack, a button made visible): the whole form's style work twice.
    if (root->parentWidget() != this || root->isWindow())
        root->setParent(this, Qt::Widget);
    resize(root->size());
    return true;
}

bool OvFormBase::addLayoutForm(QWidget *root)
{
    if (!root)
        return false;
    // A main window's central widget is used in place of the window where possible. Without a
    // layout it becomes the child itself; with a filled layout that layout moves to the form. An
    // empty layout, or no widget of that name, falls through to the box below, which takes the
    // whole root.
    if (root->inherits("QMainWindow")) {
        if (QWidget *central = root->findChild<QWidget *>(QStringLiteral("centralWidget"))) {
            if (!central->layout())
                return addChildForm(central);
            if (central->layout()->count() > 0) {
                // setLayout() takes the layout away from the central widget and moves the widgets
                // it manages to this form.
                setLayout(central->layout());
                return true;
            }
        }
    }
    auto *box = new QVBoxLayout;
    box->addWidget(root, 0);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    setLayout(box);
    // The style sheet's fonts and paddings count in the size.
    ensurePolished();
    adjustSize();
    return true;
}

// ---- translation

QString OvFormBase::GetWording(const QString &id)
{
    OvLanguageTool *tool = OvLanguageTool::GetInstance();
    return tool ? tool->GetWording(id) : QString();
}

void OvFormBase::translateFormCtrl()
{
    SetCtrlWording();
    // Cleared once the texts are set, so that the next show does not translate again without a new
    // language change.
    m_WordingChanged = false;
    setAlignmentAccordCurLan();
}

void OvFormBase::SetCtrlWording()
{
    OvLanguageTool *tool = OvLanguageTool::GetInstance();
    if (!tool)
        return;
    for (const QString &id : tool->GetWordingIdsStartingWith(objectName()))
        setFormChildWording(id);
}

// Cuts the widget's name out of a wording id, between the first and the last underscore:
// "LoginForm_btn_ok_Str" gives "btn_ok". An id with fewer than two underscores gives an empty
// name. The form's own object name must hold no underscore, or the rest of it would count as part
// of the widget's name.
QString OvFormBase::parseObjectName(const QString &id)
{
    const int first = id.indexOf(QLatin1Char('_'));
    const int last = id.lastIndexOf(QLatin1Char('_'));
    if (first < 0 || first == last)
        return {};
    return id.mid(first + 1, last - first - 1);
}

// The widget of that name that belongs to this form: a form stacked inside it (a page of
// the main window) keeps its own widgets, whatever their names.
QWidget *OvFormBase::findFormChild(const QString &id) const
{
    const QString name = parseObjectName(id);
    if (name.isEmpty())
        return nullptr;
    for (QWidget *widget : findChildren<QWidget *>(name)) {
        const QWidget *owner = widget->parentWidget();
        // Climbs to the nearest enclosing form. Stopping at another form tells that the widget is
        // that form's, and the search goes on with the next widget of the same name.
        while (owner && owner != this && !qobject_cast<const OvFormBase *>(owner))
            owner = owner->parentWidget();
        if (owner == this)
            return widget;
    }
    return nullptr;
}

void OvFormBase::setFormChildWording(const QString &id)
{
    QWidget *widget = findFormChild(id);
    if (!widget) {
        WriteLog(QStringLiteral("OvFormBase::SetFormChildWording ") + id + QStringLiteral(" not found"));
        return;
    }
    // The id's ending chooses the target, a tooltip or the text; an id with another ending changes
    // nothing.
    if (id.endsWith(QStringLiteral("_Tip"), Qt::CaseInsensitive))
        setFormChildToolTip(widget, GetWording(id));
    else if (id.endsWith(QStringLiteral("_Str"), Qt::CaseInsensitive))
        setFormChildText(widget, GetWording(id));
}

void OvFormBase::setAlignmentAccordCurLan()
{
    OvLanguageTool *tool = OvLanguageTool::GetInstance();
    // The direction is told from the language file's base name, compared with case: a file named
    // "Arabic" plus extension is laid out right to left, others left to right, as is a program
    // without a language tool.
    const bool rightToLeft =
        tool && QFileInfo(tool->GetCurrentLanguageFile()).completeBaseName() == QLatin1String("Arabic");
    const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    setLayoutDirection(direction);
    // A widget passes its direction on to its children but not to those that are windows, and
    // menus are windows, so they are set one by one.
    for (QMenu *menu : findChildren<QMenu *>())
        menu->setLayoutDirection(direction);
}

// ---- animations

bool OvFormBase::animationSwitch(const QString &key) const
{
    return OvConfig::isOn({OvConfigSection::Animation, key});
}

// Makes the form's shared animation tool; true means a new one is ready to be set up. While an
// earlier one exists the answer is false and the caller skips its animation, so a fade and a menu
// zoom do not run on the same tool. deleteAnimation() opens the way for the next.
bool OvFormBase::resetAnimation()
{
    if (m_AnimationTool || !isUIShowBySelf())
        return false;
    m_AnimationTool = new OvAnimationTool(this);
    return true;
}

void OvFormBase::formFadeIn()
{
    if (!m_EnableAnimation || !m_EnableFadeAnimation || !resetAnimation())
        return;
    // The main form's first fade takes 1000 ms, other fades 300 ms. showEvent() clears the
    // first-show mark after this call, not before.
    const bool slow = m_IsFirstShow && objectName() == OvTopFormManager::GetFormObjName(OvForms::kMainFormNameId);
    m_AnimationTool->fadeAnimation(this, true, slow ? kMainFormFirstFadeMs : kFadeMs);
    m_AnimationTool->playAnimation();
}

// Starts the fade and notes how the dialog is to close after it. True means the closing is left to
// customEvent_AnimationFinished(); false means no fade runs and the caller must close the dialog
// itself.
bool OvFormBase::playFadeOutAnimation(BehaviorAfterFadeOut behavior)
{
    if (!m_EnableAnimation || !m_EnableFadeAnimation || !resetAnimation()) {
        m_FadeOutBehavior = FadeOutNothing;
        return false;
    }
    m_AnimationTool->fadeAnimation(this, false, kFadeMs);
    m_AnimationTool->playAnimation();
    m_FadeOutBehavior = behavior;
    return true;
}

void OvFormBase::closeDiagWithAccept()
{
    if (!playFadeOutAnimation(FadeOutAccept))
        accept();
}

void OvFormBase::closeDiagWithReject()
{
    if (!playFadeOutAnimation(FadeOutReject))
        reject();
}

void OvFormBase::customEvent_AnimationFinished(QEvent *event)
{
    if (!event || event->type() != kAnimationFinished)
        return;
    const AnimationType type = static_cast<OvAnimationFinishedEvent *>(event)->getAnimationType();
    if (type == ANIMATION_FADE_OUT) {
        // Taken and cleared before the dialog closes, so a further finish event cannot accept or
        // reject it a second time.
        const BehaviorAfterFadeOut behavior = m_FadeOutBehavior;
        m_FadeOutBehavior = FadeOutNothing;
        if (behavior == FadeOutReject)
            reject();
        else if (behavior == FadeOutAccept)
            accept();
        // The next show starts opaque.
        setWindowOpacity(1.0);
    }
    // Without this the old tool would stay in place and resetAnimation() would refuse every later
    // fade and menu zoom.
    deleteAnimation(type);
}

// Frees the tool of a finished animation. Button zooms have a list of their own, from which the
// oldest goes; other types use the shared tool. deleteLater() keeps the tool alive until control
// is back in the event loop, so it may still be in use when its event arrives.
void OvFormBase::deleteAnimation(AnimationType type)
{
    if (type != ANIMATION_CENTER_ZOOM) {
        if (m_AnimationTool)
            m_AnimationTool->deleteLater();
        m_AnimationTool = nullptr;
        return;
    }
    if (!m_BtnZoomAnimations.isEmpty())
        m_BtnZoomAnimations.takeFirst()->deleteLater();
}

void OvFormBase::menuZoom(QMenu *menu)
{
    if (!m_EnableAnimation || !m_EnableMenuAnimation || !resetAnimation())
        return;
    m_AnimationTool->menuZoomAnimation(menu, true);
    m_AnimationTool->playAnimation();
}

void OvFormBase::buttonCenterZoom(QPushButton *button, QPoint centre, QSize size)
{
    if (!button || !m_EnableAnimation || !m_EnableBtnCenterZoom)
        return;
    // A tool per zoom lets several buttons move at once, and beside a fade, which the single
    // shared tool would not allow.
    auto *tool = new OvAnimationTool(this);
    m_BtnZoomAnimations.append(tool);
    tool->centerZoomAnimation(button, button->size(), size, centre);
    tool->playAnimation();
}

void OvFormBase::playMinimizeAnimation()
{
    const QString snapshot = OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + QStringLiteral("currentWidget.png");
    // The old picture goes first, so a failed save leaves none rather than one of an earlier
    // state. The new one is grabbed before the animation starts changing the form.
    QFile::remove(snapshot);
    grab().save(snapshot, "PNG");
    const int duration = int(OvConfig::number({OvConfigSection::Animation, QStringLiteral("MinimizeAnimationDuration")}, 1200));
    if (resetAnimation())
        doMinimizeAnimation(duration);
}

void OvFormBase::doMinimizeAnimation(int durationMs)
{
    const QString type = OvConfig::text({OvConfigSection::Animation, QStringLiteral("MinimizeAnimationType")});
    if (!m_AnimationTool || !m_EnableAnimation)
        return;
    // An empty or non-numeric setting counts as 0 and selects none of the three kinds.
    switch (type.toInt()) {
    case 2:
        m_AnimationTool->minimizeAnimationRotate(this, durationMs);
        break;
    case 3:
        m_AnimationTool->minimizeAnimationFadeCenter(this, durationMs);
        break;
    case 4:
        m_AnimationTool->minimizeAnimationFadeTrayIcon(this, durationMs);
        break;
    default:
        break;
    }
    m_AnimationTool->playAnimation();
}

// ---- window behaviour

void OvFormBase::centerWindow()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Uses the form's present size, so it must have its final size by now. On a 1920x1080 screen
    // at the origin the centre is (959, 539), and a 400x300 form moves to (759, 389).
    move(area.center().x() - width() / 2, area.center().y() - height() / 2);
}

void OvFormBase::showModal()
{
    centerWindow();
    setModal(true);
    show();
}

bool OvFormBase::isResponseDeleteKey(QKeyEvent *event, bool flag)
{
    return event && flag && event->key() == Qt::Key_Delete;
}

void OvFormBase::installCtrlToEventFilter(QWidget *widget, bool mouseTracking)
{
    if (!widget)
        return;
    // The widget's events now pass through this form's eventFilter() first. With mouse tracking
    // on, moves are reported even while no button is held.
    widget->installEventFilter(this);
    widget->setMouseTracking(mouseTracking);
}

// Fully encoded: a decoded text (a blank in a query) would not pass the launcher's
// strict check.
void OvFormBase::openUrlForDiffOS(const QUrl &url)
{
    const auto tell = [] {
        OvFormMessageBox::Information(OvLanguageTool::GetInstance()->GetWording(QStringLiteral("Warning_NoBrowser_Str")),
                                      kNoticeButtons, kNoticeMs);
    };
    // A refused address (not a web page nor a help file) opens nothing and says so in the log.
    if (!OvGlobalEnv::openUrlForLinux(url.toString(QUrl::FullyEncoded), tell))
        OvWriteLog(Ov_LOG_WARNING, QStringLiteral("OvFormBase::openUrlForDiffOS refused: ") + url.toString(),
                   QStringLiteral("Form.log"));
}

void OvFormBase::WriteLog(const QString &message, Ov_LOG_LEVEL level) const
{
    OvWriteLog(level, QStringLiteral("objectName=%1 %2").arg(objectName(), message), kFormLog);
}

void OvFormBase::customEvent(QEvent *event)
{
    if (event->type() == kAnimationFinished) {
        customEvent_AnimationFinished(event);
        event->accept();
    }
}

void OvFormBase::mousePressEvent(QMouseEvent *event)
{
    if (m_DragEnabled && event->button() == Qt::LeftButton) {
        // The pointer's distance from the frame's corner, kept for the whole drag. Pressed at
        // (500, 300) with the frame at (400, 250) it is (100, 50); a move to (520, 310) then puts
        // the frame at (420, 260).
        m_DragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        m_IsDragging = true;
        event->accept();
        return;
    }
    // An ignored mouse event goes on to the parent widget, so a form stacked in another can be
    // dragged by the outer one.
    event->ignore();
}

void OvFormBase::mouseMoveEvent(QMouseEvent *event)
{
    // The left button must be the sole one held: pressing another pauses the drag, and releasing
    // that one lets it go on.
    if (m_DragEnabled && m_IsDragging && event->buttons() == Qt::LeftButton) {
        move(event->globalPosition().toPoint() - m_DragOffset);
        event->accept();
        return;
    }
    event->ignore();
}

void OvFormBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_DragEnabled && m_IsDragging && event->button() == Qt::LeftButton) {
        m_IsDragging = false;
        event->accept();
        return;
    }
    event->ignore();
}

// QDialog's own handler is not called: Escape would reject the dialog at once, without the
// fade-out, and Enter would press the default button. Escape ends here; other keys are left to the
// parent widget.
void OvFormBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        event->accept();
    else
        event->ignore();
}

void OvFormBase::showEvent(QShowEvent *event)
{
    // A window shown comes up in front, as a window manager puts it: without one, a
    // window keeps the place in the stack it got when it was made, so a notice made
    // early would open behind the main window.
    if (isWindow())
        raise();
    // Must come before the first-show mark is cleared, since the length of the main form's fade
    // depends on it.
    formFadeIn();
    m_IsFirstShow = false;
    if (isWordingChange())
        translateFormCtrl();
    QDialog::showEvent(event);
}

// ---- fonts

QStringList OvFormBase::getFontInfo(const QString &key)
{
    // The setting is a list of family and bold flag: "Arial;1" gives "Arial" and "1". A missing
    // setting gives an empty list, which leaves the widgets' fonts as they are.
    return OvConfig::text({QStringLiteral("FontConfig"), key}).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString OvFormBase::getFontWidgetClass()
{
    // The default covers every widget; a narrower class name limits the font change to that class
    // and those derived from it.
    return OvConfig::text({QStringLiteral("FontConfig"), QStringLiteral("FontWidgetClass")}, QStringLiteral("QWidget"));
}

void OvFormBase::setFontForDiffEnabledStatus(QWidget *widget, const QStringList &list)
{
    if (!widget || list.isEmpty() || !widget->inherits(m_FontWidgetClass.toLatin1().constData()))
        return;
    QFont font = widget->font();
    // A blank family keeps the widget's own.
    if (!list.first().trimmed().isEmpty())
        font.setFamily(list.first());
    // A number other than 0 means bold; 0 or a text that is no number means normal. Without a
    // second part the widget's weight stays.
    if (list.size() > 1) {
        bool ok = false;
        const int bold = list.at(1).toInt(&ok);
        font.setWeight(ok && bold != 0 ? QFont::Bold : QFont::Normal);
    }
    widget->setFont(font);
}

void OvFormBase::SetCtrlEnabled(QWidget *widget, bool enabled)
{
    if (!widget)
        return;
    // setEnabled() alone would leave the font of the former state, so forms with configured fonts
    // switch their controls through this method.
    widget->setEnabled(enabled);
    setFontForDiffEnabledStatus(widget, enabled ? m_FontInfoEnabled : m_FontInfoDisabled);
}

void OvFormBase::setInitFontForDiffEnabledStatus()
{
    // Reaches widgets at any depth, so it needs the loaded .ui file. A widget inside a disabled
    // parent counts as disabled here, even if it was not switched off itself.
    for (QWidget *widget : findChildren<QWidget *>())
        setFontForDiffEnabledStatus(widget, widget->isEnabled() ? m_FontInfoEnabled : m_FontInfoDisabled);
}

// ---- input checks

void OvFormBase::setLimitChar(QLineEdit *edit, Input_Check_Type type)
{
    if (!edit)
        return;
    // Owned by the line edit; QRegularExpressionValidator matches the whole text.
    edit->setValidator(new QRegularExpressionValidator(OvLimitChar::GetInstance()->regularExpression(type), edit));
}

// Takes back the last typed character when the whole text is no longer acceptable: "ab#" becomes
// "ab" where "#" is not allowed. One call removes one character, not a whole pasted text. The
// removal changes the text again, so a handler connected to textChanged is entered once more
// before the message below is shown. An empty wording id corrects without a message.
void OvFormBase::validateContentInput(QTextEdit *edit, Input_Check_Type type, const QString &wordingId)
{
    if (!edit || OvLimitChar::GetInstance()->isAcceptable(type, edit->toPlainText()))
        return;
    edit->textCursor().deletePreviousChar();
    if (!wordingId.isEmpty())
        OvFormMessageBox::Information(OvLanguageTool::GetInstance()->GetWording(wordingId), OvMsgBoxOkClose, 3000);
}

void OvFormBase::validateContentInput(QLineEdit *edit, Input_Check_Type type, const QString &wordingId)
{
    if (!edit || OvLimitChar::GetInstance()->isAcceptable(type, edit->text()))
        return;
    // Removes the character left of the cursor, or the selected text if there is a selection, and
    // emits textChanged like typed input.
    edit->backspace();
    if (!wordingId.isEmpty())
        OvFormMessageBox::Information(OvLanguageTool::GetInstance()->GetWording(wordingId), OvMsgBoxOkClose, 3000);
}
