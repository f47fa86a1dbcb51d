// The test hook's commands: find widgets and actions by object name, read and write
// their properties and class, click, type, read item views (cells, keys of the
// record maps some rows hold, the texts a row's painter draws), run scripts in the web
// views, take a screenshot, quit. Every command that acts does so as a user can: the
// widget must be where the pointer finds it (Qt's hit-test at its centre in its window),
// and a click is the mouse's press and release delivered to that window. A widget that
// is hidden, disabled, scrolled away, outside its window or covered is not pressed; the
// answer says which.
#include "OvTestHook.h"

#include "FormWeb/OvFormSmsWeb.h"
#include "OvHookFolder.h"
#include "OvLog.h"
#include "FormWeb/OvWebPane.h"
#include "OvFormBase.h"
#include "OvFormMessageBox.h"
#include "OvPaintedTexts.h"
#include "OvServiceMainInterface.h"
#include "OvServiceManager.h"
#include "OvTopFormManager.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QLocalServer>
#include <QMouseEvent>
#include <QLocalSocket>
#include <QMenu>
#include <QMetaProperty>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace {

const char kHookVariable[] = "PEMDASH_TEST_HOOK";
constexpr qsizetype kMaxLine = 64 * 1024;
const QString kHookLog = QStringLiteral("main.log");

// The private folder the hook listens in; its screenshots go there too. Empty
// while no hook listens.
QString &hookFolder()
{
    static QString folder;
    return folder;
}

QString ok(const QString &text = {}) { return text.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok ") + text; }
QString err(const QString &text) { return QStringLiteral("err ") + text; }

// One line of the answer: line ends inside a value would end the answer early.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.remove(QLatin1Char('\r'));
    return text;
}

// True when one of the widget's parents has that name.
bool hasAncestorNamed(const QWidget *w, const QString &name)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (p->objectName() == name)
            return true;
    return false;
}

// The name a message gives a widget: its object name, else its class.
QString nameOf(const QObject *object)
{
    if (!object)
        return QStringLiteral("nothing");
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

// Where a user's pointer presses a widget: the point in its window, when Qt's own
// hit-test there finds the widget; otherwise `why` says what is in the way.
struct Reach {
    QPointer<QWidget> window;
    QPoint at; // in the window
    QString why;
    bool ok() const { return why.isEmpty(); }
};

Reach unreachable(const QString &why) { return {nullptr, {}, why}; }

// The widget at a point of it (in its own coordinates), as the user's pointer finds it.
Reach reachAt(QWidget *widget, QPoint local)
{
    if (!widget->isVisible()) {
        for (const QWidget *w = widget; w; w = w->parentWidget())
            if (w->isHidden())
                return unreachable(w == widget ? QStringLiteral("hidden")
                                               : QStringLiteral("hidden (inside %1, not shown)").arg(nameOf(w)));
        return unreachable(QStringLiteral("hidden"));
    }
    if (!widget->isEnabled())
        return unreachable(QStringLiteral("disabled"));
    QWidget *top = widget->window();
    if (top->isMinimized())
        return unreachable(QStringLiteral("its window %1 is minimised").arg(nameOf(top)));
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != top)
        return unreachable(QStringLiteral("blocked by the modal window %1").arg(nameOf(modal)));
    if (QWidget *popup = QApplication::activePopupWidget(); popup && popup != top)
        return unreachable(QStringLiteral("the popup %1 is open over it").arg(nameOf(popup)));
    // Each parent up to the window clips its children: a point outside one of them is
    // not on the screen.
    for (QWidget *child = widget; child != top; child = child->parentWidget()) {
        QWidget *parent = child->parentWidget();
        if (!parent->rect().contains(widget->mapTo(parent, local))) {
            auto *area = qobject_cast<QAbstractScrollArea *>(parent->parentWidget());
            if (area && area->viewport() == parent)
                return unreachable(QStringLiteral("scrolled out of the viewport of %1").arg(nameOf(area)));
            return unreachable(parent == top ? QStringLiteral("outside its window %1").arg(nameOf(top))
                                             : QStringLiteral("outside %1").arg(nameOf(parent)));
        }
    }
    const QPoint at = widget->mapTo(top, local);
    if (!top->rect().contains(at))
        return unreachable(QStringLiteral("outside its window %1").arg(nameOf(top)));
    QWidget *front = QApplication::topLevelAt(top->mapToGlobal(at));
    if (front != top)
        return unreachable(front ? QStringLiteral("covered by the window %1").arg(nameOf(front))
                                 : QStringLiteral("off the screen"));
    QWidget *hit = top->childAt(at);
    if (!hit)
        hit = top;
    if (hit != widget && !widget->isAncestorOf(hit))
        return unreachable(QStringLiteral("covered by %1").arg(nameOf(hit)));
    return {top, at, {}};
}

// Where a user aims at a widget: its centre; a check box or radio button at its box, the
// part that takes the click when the widget is wider than its box and text.
QPoint aimOf(QWidget *widget)
{
    const bool check = qobject_cast<QCheckBox *>(widget);
    if (check || qobject_cast<QRadioButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(widget);
        const QRect box = widget->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, widget);
        if (!box.isEmpty())
            return box.center();
    }
    return widget->rect().center();
}

Reach reach(QWidget *widget) { return reachAt(widget, aimOf(widget)); }

// The press and release of a left click at the point of the window, delivered to the
// window as the display's input is: Qt picks the widget there, grabs the mouse on the
// press, and closes popups as for a user's click. With `pointerThere` the pointer goes
// there first (for views that ask where the pointer is); otherwise it stays where the
// tests' own pointer moves left it, so hover states are theirs.
void leftClickAt(const Reach &where, Qt::KeyboardModifiers modifiers, bool twice = false, bool pointerThere = false)
{
    if (!where.window)
        return;
    const QPointer<QWidget> top = where.window;
    const QPointF local(where.at);
    const QPointF global(top->mapToGlobal(where.at));
    std::vector<QEvent::Type> events;
    if (pointerThere) {
        QCursor::setPos(global.toPoint());
        events.push_back(QEvent::MouseMove);
    }
    // A double click is what the mouse sends: press, release, double-click, release.
    events.insert(events.end(), {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
    if (twice)
        events.insert(events.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
    for (const QEvent::Type type : events) {
        QWindow *window = top ? top->windowHandle() : nullptr;
        if (!window)
            return;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, local, local, global, button, held, modifiers);
        QCoreApplication::sendEvent(window, &event);
    }
}

// Where a user presses an action: its entry in an open menu (`inMenu` set), or, with no
// menu open, through the widgets that hold it (the button or view whose menu it is, the
// widgets it is added to, else its parents), one of which must be in reach. Empty when
// it can be pressed, otherwise why not.
QString actionReach(QAction *action, Reach *inMenu)
{
    if (!action->isVisible())
        return QStringLiteral("hidden");
    if (!action->isEnabled())
        return QStringLiteral("disabled");
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        auto *menu = qobject_cast<QMenu *>(w);
        if (!menu || !menu->isVisible() || !menu->actions().contains(action))
            continue;
        *inMenu = reachAt(menu, menu->actionGeometry(action).center());
        return inMenu->ok() ? QString() : QStringLiteral("in its menu ") + inMenu->why;
    }
    QList<QWidget *> owners;
    const auto ownerOf = [](QObject *from) -> QWidget * {
        for (QObject *o = from; o; o = o->parent())
            if (auto *w = qobject_cast<QWidget *>(o); w && !qobject_cast<QMenu *>(w))
                return w;
        return nullptr;
    };
    const auto places = action->associatedObjects();
    for (QObject *place : places)
        if (QWidget *owner = ownerOf(place); owner && !owners.contains(owner))
            owners << owner;
    if (owners.isEmpty())
        if (QWidget *owner = ownerOf(action->parent()))
            owners << owner;
    QString why;
    for (QWidget *owner : owners) {
        const Reach where = reach(owner);
        if (where.ok())
            return {};
        if (why.isEmpty())
            why = QStringLiteral("its owner %1 is %2").arg(nameOf(owner), where.why);
    }
    return why;
}

QSystemTrayIcon *findTray()
{
    if (auto *tray = qApp->findChild<QSystemTrayIcon *>())
        return tray;
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets)
        if (auto *tray = w->findChild<QSystemTrayIcon *>())
            return tray;
    return nullptr;
}

// A widget of that name a user can reach first (of two message boxes, the one on top),
// then a visible one, then any widget, then an action, then the tray icon. The
// hit-test (a round trip to the display) only chooses among several widgets of the
// name: a lone one is it.
// "outer>name" takes only a widget inside one named outer (pages reuse names).
QObject *findObject(const QString &qualified)
{
    const QString outer = qualified.contains(QLatin1Char('>')) ? qualified.section(QLatin1Char('>'), 0, 0) : QString();
    const QString name = qualified.section(QLatin1Char('>'), -1);
    const auto widgets = QApplication::allWidgets();
    QList<QWidget *> namedWidgets;
    for (QWidget *w : widgets)
        if (w->objectName() == name && (outer.isEmpty() || hasAncestorNamed(w, outer)))
            namedWidgets << w;
    if (namedWidgets.size() == 1)
        return namedWidgets.first();
    QWidget *visible = nullptr;
    QWidget *hidden = nullptr;
    for (QWidget *w : std::as_const(namedWidgets)) {
        if (w->isVisible() && reach(w).ok())
            return w;
        if (w->isVisible() && !visible)
            visible = w;
        if (!hidden)
            hidden = w;
    }
    if (visible)
        return visible;
    if (hidden)
        return hidden;
    // Of actions sharing a name (pages reuse them), one a user can press first.
    QList<QAction *> named;
    for (QWidget *w : widgets) {
        const auto actions = w->actions();
        for (QAction *a : actions)
            if (a->objectName() == name && !named.contains(a))
                named << a;
        if (auto *a = w->findChild<QAction *>(name, Qt::FindDirectChildrenOnly); a && !named.contains(a))
            named << a;
    }
    for (QAction *a : std::as_const(named)) {
        Reach inMenu;
        if (actionReach(a, &inMenu).isEmpty())
            return a;
    }
    if (!named.isEmpty())
        return named.first();
    if (QSystemTrayIcon *tray = findTray(); tray && tray->objectName() == name)
        return tray;
    return qApp->findChild<QObject *>(name);
}

QString textOf(QObject *object)
{
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return edit->text();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *combo = qobject_cast<QComboBox *>(object))
        return combo->currentText();
    if (auto *text = qobject_cast<QTextEdit *>(object))
        return text->toPlainText();
    if (auto *action = qobject_cast<QAction *>(object))
        return action->text();
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget->windowTitle();
    return {};
}

// Key presses and releases as a user's typing, so edit and validator signals run.
void typeInto(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

QAbstractItemModel *modelOf(QObject *object)
{
    auto *view = qobject_cast<QAbstractItemView *>(object);
    return view ? view->model() : nullptr;
}

// The cell of a row given as "<row>" or "<row>/<child row>" (a tree's second level).
QModelIndex indexOf(QAbstractItemModel *model, const QString &row, int column)
{
    const QStringList path = row.split(QLatin1Char('/'));
    if (path.size() == 1)
        return model->index(path.first().toInt(), column);
    return model->index(path.at(1).toInt(), column, model->index(path.first().toInt(), 0));
}

// Runs after the answer went out: a click may open a modal dialog whose loop would
// otherwise hold the answer back.
void later(std::function<void()> action)
{
    QTimer::singleShot(0, qApp, std::move(action));
}

QString pressAction(QAction *action)
{
    Reach inMenu;
    if (const QString why = actionReach(action, &inMenu); !why.isEmpty())
        return err(why);
    if (inMenu.window)
        later([inMenu] { leftClickAt(inMenu, Qt::NoModifier); });
    else
        later([action = QPointer<QAction>(action)] {
            if (action)
                action->trigger();
        });
    return ok();
}

// The SMS web window's view (not a pane: the window owns it); null until it is built.
OvWebEngineView *smsWebView()
{
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets)
        if (auto *form = qobject_cast<OvFormSmsWeb *>(w))
            return form->webView();
    return nullptr;
}

// The values of scripts run in the SMS web view; null while one runs. Kept here, not by
// the view, so an answer arriving after the view went lands nowhere harmful.
QString &smsWebResult()
{
    static QString result;
    return result;
}

QString smsWebCommand(const QString &verb, const QString &script)
{
    OvWebEngineView *view = smsWebView();
    if (!view)
        return err(QStringLiteral("no web view smsweb"));
    if (verb == QLatin1String("weburl"))
        return ok(view->url().toString());
    if (verb == QLatin1String("webrun")) {
        if (script.isEmpty())
            return err(QStringLiteral("no script"));
        smsWebResult() = QString();
        view->evaluate(script, [](const QVariant &value) {
            const QByteArray json = QJsonDocument::fromVariant(QVariantList{value}).toJson(QJsonDocument::Compact);
            smsWebResult() = QString::fromUtf8(json.mid(1, json.size() - 2));
        });
        return ok();
    }
    if (verb == QLatin1String("webresult")) {
        const QString value = smsWebResult();
        return value.isNull() ? err(QStringLiteral("pending")) : ok(oneLine(value));
    }
    return err(QStringLiteral("unknown command ") + verb);
}

// The web views by name ("side", "toolbar", "home", "mini", and "smsweb" for the SMS
// web window): "weburl <view>" its page's address, "webrun <view> <script>" runs the
// script in its page, "webresult <view>" the script's value as JSON once it is there.
QString webCommand(const QString &verb, const QString &name, const QString &script)
{
    if (name == QLatin1String("smsweb"))
        return smsWebCommand(verb, script);
    OvWebPane *pane = OvWebPane::find(name);
    if (!pane || !pane->view())
        return err(QStringLiteral("no web view ") + name);
    if (verb == QLatin1String("weburl"))
        return ok(pane->view()->url().toString());
    if (verb == QLatin1String("webrun")) {
        if (script.isEmpty())
            return err(QStringLiteral("no script"));
        pane->run(script);
        return ok();
    }
    if (verb == QLatin1String("webresult")) {
        const QString value = pane->lastResult();
        return value.isNull() ? err(QStringLiteral("pending")) : ok(oneLine(value));
    }
    return err(QStringLiteral("unknown command ") + verb);
}

// One command to the hook: the words after the verb (the first usually names the
// object), the line after the verb, and for verbs on an object, the object found.
struct HookCall {
    const QStringList &words;
    const QString &rest;
    QObject *object = nullptr;
    QWidget *widget = nullptr;
};

// The program's own quit order: services stopped, the modem released.
QString hookQuit(const HookCall &)
{
    later([] {
        auto *service = OvServiceManager::GetInstance()->GetServiceModule(ServiceMain);
        if (auto *main = qobject_cast<OvServiceMainInterface *>(service))
            main->quitApp();
    });
    return ok();
}

// "filedialog <path>": the shown file dialog closes with that path as the
// user's choice; "filedialog" alone cancels it.
QString hookFileDialog(const HookCall &call)
{
    const QString &rest = call.rest;
    const QString path = rest;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog || !dialog->isVisible())
            continue;
        later([dialog = QPointer<QFileDialog>(dialog), path] {
            if (!dialog)
                return;
            if (path.isEmpty())
                return dialog->reject();
            // As a user does: the path typed into the file name box, then Open or
            // Save. selectFile() would leave a focused name box (it has the focus
            // on a real display) untouched and the dialog would close on no file.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                name = dialog->findChild<QLineEdit *>();
            if (!name)
                return dialog->reject();
            name->setText(path);
            static_cast<QDialog *>(dialog.data())->accept(); // QFileDialog's own check runs

        });
        return ok();
    }
    return err(QStringLiteral("no file dialog"));
}

// When the first top-level window painted (milliseconds since the epoch) and its name;
// zero until one has. The start-up benchmark times the start to this paint.
qint64 g_FirstPaintMs = 0;
QString g_FirstPaintWindow;

class FirstPaintNote : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWidget *window = static_cast<QWidget *>(watched)->window();
            if (window->isVisible() && !window->objectName().isEmpty()) {
                g_FirstPaintMs = QDateTime::currentMSecsSinceEpoch();
                g_FirstPaintWindow = window->objectName();
                qApp->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }
};

// The widgets that took a mouse press since the last "presses" command, each as
// "<window>><widget>" (what a click aimed at a dialog reached).
QStringList g_Presses;

class PressNote : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
            watched->isWidgetType()) {
            const auto *widget = static_cast<QWidget *>(watched);
            constexpr int kKept = 32;
            g_Presses << nameOf(widget->window()) + QLatin1Char('>') + nameOf(widget);
            if (g_Presses.size() > kKept)
                g_Presses.removeFirst();
        }
        return false;
    }
};

// "presses": the widgets that took a press since the last call, " | " between them.
QString hookPresses(const HookCall &)
{
    const QString list = g_Presses.join(QStringLiteral(" | "));
    g_Presses.clear();
    return ok(list);
}

// "ok <ms since the epoch> <window>" once a window has painted, "ok" before.
QString hookFirstPaint(const HookCall &)
{
    if (g_FirstPaintMs == 0)
        return ok(QString());
    return ok(QString::number(g_FirstPaintMs) + QLatin1Char(' ') + g_FirstPaintWindow);
}

QString hookWindows(const HookCall &)
{
    QStringList names;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (w->isVisible() && !w->objectName().isEmpty())
            names << w->objectName();
    return ok(names.join(QLatin1Char(' ')));
}

// The texts the message boxes showed last, oldest first, " | " between them
// (a notice that closed on its own timer is among them).
QString hookNotices(const HookCall &)
{
    QStringList texts;
    for (const QString &text : OvFormMessageBox::RecentTexts())
        texts << oneLine(text);
    return ok(texts.join(QStringLiteral(" | ")));
}

// "notesclosed": how often a message box was closed other than by its own timer; a
// click that closed a box raises it even when the next notice shows in its place.
QString hookNotesClosed(const HookCall &)
{
    return ok(QString::number(OvFormMessageBox::ClosedCount()));
}

// "noticeleft": the milliseconds until the shown notice closes itself, -1 when none will.
QString hookNoticeLeft(const HookCall &)
{
    qint64 left = -1;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<OvFormMessageBox *>(w); box && box->isVisible() && box->selfCloseLeftMs() >= 0)
            left = box->selfCloseLeftMs();
    return ok(QString::number(left));
}

// The texts of every visible widget of the name (message boxes share names).
QString hookTexts(const HookCall &call)
{
    const QString &rest = call.rest;
    QStringList texts;
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets)
        if (w->isVisible() && w->objectName() == rest)
            texts << oneLine(textOf(w));
    return ok(texts.join(QStringLiteral(" | ")));
}

// The screen into a file of the hook's own folder ("shot name.png", or a path there).
QString hookShot(const HookCall &call)
{
    const QString &rest = call.rest;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || rest.isEmpty())
        return err(QStringLiteral("no screen or no path"));
    if (hookFolder().isEmpty())
        return err(QStringLiteral("no hook folder to write into"));
    QString why;
    const QString file = OvHookFolder::ShotFile(hookFolder(), rest, &why);
    if (file.isEmpty())
        return err(why);
    return screen->grabWindow(0).save(file, "PNG") ? ok() : err(QStringLiteral("cannot write ") + file);
}

QString hookTray(const HookCall &)
{
    QSystemTrayIcon *tray = findTray();
    const QRect r = tray ? tray->geometry() : QRect();
    return ok(QStringLiteral("%1 %2 %3 %4 %5 %6")
                  .arg(int(QSystemTrayIcon::isSystemTrayAvailable()))
                  .arg(int(tray && tray->isVisible()))
                  .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
}

// "show <form id>": the form of the registry shown as a window of its own, for a
// page this program's container never stacks.
QString hookShow(const HookCall &call)
{
    const QString &rest = call.rest;
    bool isNumber = false;
    const int id = rest.trimmed().toInt(&isNumber);
    if (!isNumber)
        return err(QStringLiteral("show needs a form id"));
    later([id] {
        if (OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(id)) {
            form->initFormUi();
            form->show();
            form->raise();
        }
    });
    return ok();
}

QString hookVisible(const HookCall &call)
{
    QWidget *widget = call.widget;
    return ok(QString::number(widget ? int(widget->isVisible()) : 1));
}

QString hookText(const HookCall &call)
{
    QObject *object = call.object;
    return ok(oneLine(textOf(object)));
}

QString hookClass(const HookCall &call)
{
    QObject *object = call.object;
    return ok(QString::fromLatin1(object->metaObject()->className()));
}

QString hookGet(const HookCall &call)
{
    const QStringList &words = call.words;
    QObject *object = call.object;
    if (words.size() < 2)
        return err(QStringLiteral("get needs a property"));
    const QVariant value = object->property(words.at(1).toLatin1().constData());
    return value.isValid() ? ok(oneLine(value.toString())) : err(QStringLiteral("no property ") + words.at(1));
}

QString hookSet(const HookCall &call)
{
    const QStringList &words = call.words;
    const QString &rest = call.rest;
    QObject *object = call.object;
    if (words.size() < 2)
        return err(QStringLiteral("set needs a property"));
    const QByteArray name = words.at(1).toLatin1();
    const int index = object->metaObject()->indexOfProperty(name.constData());
    if (index < 0)
        return err(QStringLiteral("no property ") + words.at(1));
    QVariant value(rest.section(QLatin1Char(' '), 2));
    if (!value.convert(object->metaObject()->property(index).metaType()))
        return err(QStringLiteral("cannot convert the value"));
    return object->setProperty(name.constData(), value) ? ok() : err(QStringLiteral("not written"));
}

QString hookClick(const HookCall &call)
{
    QObject *object = call.object;
    QWidget *widget = call.widget;
    if (auto *action = qobject_cast<QAction *>(object))
        return pressAction(action);
    if (!widget)
        return err(QStringLiteral("not a widget"));
    const Reach where = reach(widget);
    if (!where.ok())
        return err(where.why);
    later([where] { leftClickAt(where, Qt::NoModifier); });
    return ok();
}

QString hookType(const HookCall &call)
{
    const QString &rest = call.rest;
    QWidget *widget = call.widget;
    if (!widget)
        return err(QStringLiteral("not a widget"));
    // The field takes the focus as the user's click into it gives it.
    widget->activateWindow();
    widget->setFocus(Qt::MouseFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->clear();
    typeInto(widget, rest.section(QLatin1Char(' '), 1));
    return ok();
}

QString hookInvoke(const HookCall &call)
{
    const QStringList &words = call.words;
    QObject *object = call.object;
    if (words.size() < 2)
        return err(QStringLiteral("invoke needs a method"));
    const QByteArray method = words.at(1).toLatin1();
    later([object = QPointer<QObject>(object), method] {
        if (object)
            QMetaObject::invokeMethod(object, method.constData());
    });
    return ok();
}

// "rows <view> [<row>]": the view's rows, or the child rows of one of its rows.
QString hookRows(const HookCall &call)
{
    const QStringList &words = call.words;
    QObject *object = call.object;
    QAbstractItemModel *model = modelOf(object);
    if (!model)
        return err(QStringLiteral("not an item view"));
    const QModelIndex parent = words.size() > 1 ? indexOf(model, words.at(1), 0) : QModelIndex();
    if (words.size() > 1 && !parent.isValid())
        return err(QStringLiteral("no such row"));
    return ok(QString::number(model->rowCount(parent)));
}

QString hookCell(const HookCall &call)
{
    const QStringList &words = call.words;
    QObject *object = call.object;
    QAbstractItemModel *model = modelOf(object);
    if (!model || words.size() < 3)
        return err(QStringLiteral("cell needs an item view, a row and a column"));
    const QModelIndex index = indexOf(model, words.at(1), words.at(2).toInt());
    return index.isValid() ? ok(oneLine(index.data().toString())) : err(QStringLiteral("no such cell"));
}

// "enter <view> <text>": the editor open in the view (a rename in place) gets
// the text typed in place of its own, then Return. The editor of the current
// item first; a page may open one on another item (a new group's name).
QString hookEnter(const HookCall &call)
{
    const QString &rest = call.rest;
    QObject *object = call.object;
    auto *view = qobject_cast<QAbstractItemView *>(object);
    auto *editor = view ? qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex())) : nullptr;
    if (view && !editor) {
        const auto edits = view->viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
        for (QLineEdit *edit : edits)
            if (edit->isVisible())
                editor = edit;
    }
    if (!editor)
        return err(QStringLiteral("no editor open in the view"));
    if (const Reach where = reach(editor); !where.ok())
        return err(QStringLiteral("the editor is ") + where.why);
    editor->selectAll();
    editor->del();
    typeInto(editor, rest.section(QLatin1Char(' '), 1));
    later([editor = QPointer<QLineEdit>(editor)] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        if (editor)
            QApplication::sendEvent(editor, &press);
    });
    return ok();
}

// "itemrect <view> <row>": the row's first cell on the screen, "x y width
// height", scrolled into sight first (for real mouse input through xdotool).
QString hookItemRect(const HookCall &call)
{
    const QStringList &words = call.words;
    QObject *object = call.object;
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (!view || !view->model() || words.size() < 2)
        return err(QStringLiteral("itemrect needs an item view and a row"));
    const QModelIndex index = indexOf(view->model(), words.at(1), 0);
    if (!index.isValid())
        return err(QStringLiteral("no such row"));
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    const QPoint at = view->viewport()->mapToGlobal(cell.topLeft());
    return ok(QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(cell.width()).arg(cell.height()));
}

// "clickitem <view> <row>[/<child row>] [ctrl|shift|double]": a left click on the
// item, as the user's mouse gives it (selection, then the view's clicked signal);
// "double" clicks twice (the view's doubleClicked signal).
QString hookClickItem(const HookCall &call)
{
    const QStringList &words = call.words;
    QObject *object = call.object;
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (!view || !view->model() || words.size() < 2)
        return err(QStringLiteral("clickitem needs an item view and a row"));
    // The row's first shown cell: hidden columns have no place to click.
    QModelIndex index = indexOf(view->model(), words.at(1), 0);
    for (int column = 1; index.isValid() && view->visualRect(index).isEmpty(); ++column)
        index = index.siblingAtColumn(column);
    if (!index.isValid())
        return err(QStringLiteral("no such row"));
    const QString modifier = words.value(2);
    const Qt::KeyboardModifiers modifiers = modifier == QLatin1String("ctrl")    ? Qt::ControlModifier
                                            : modifier == QLatin1String("shift") ? Qt::ShiftModifier
                                                                                 : Qt::NoModifier;
    // A user scrolls the row into sight, then clicks it; the pointer goes there too
    // (views that ask which line of a row was hit see the click where a user's is).
    view->scrollTo(index);
    const Reach where = reachAt(view->viewport(), view->visualRect(index).center());
    if (!where.ok())
        return err(where.why);
    const bool twice = modifier == QLatin1String("double");
    later([where, modifiers, twice] { leftClickAt(where, modifiers, twice, true); });
    return ok();
}

// "screenpos <object> [<row>]": the middle of the widget, or of the item view's
// row, in screen coordinates ("x y"), for real pointer moves (hover toolbars).
QString hookScreenPos(const HookCall &call)
{
    const QStringList &words = call.words;
    QObject *object = call.object;
    QWidget *widget = call.widget;
    if (!widget)
        return err(QStringLiteral("not a widget"));
    if (words.size() < 2)
        return ok(QStringLiteral("%1 %2").arg(widget->mapToGlobal(widget->rect().center()).x())
                      .arg(widget->mapToGlobal(widget->rect().center()).y()));
    auto *view = qobject_cast<QAbstractItemView *>(object);
    const QModelIndex index = view && view->model() ? indexOf(view->model(), words.at(1), 0) : QModelIndex();
    if (!index.isValid())
        return err(QStringLiteral("no such row"));
    view->scrollTo(index);
    const QPoint centre = view->viewport()->mapToGlobal(view->visualRect(index).center());
    return ok(QStringLiteral("%1 %2").arg(centre.x()).arg(centre.y()));
}

// "key <view> <row> <key>": one key of the record map a row holds (the call logs).
QString hookKey(const HookCall &call)
{
    const QStringList &words = call.words;
    QObject *object = call.object;
    QAbstractItemModel *model = modelOf(object);
    if (!model || words.size() < 3)
        return err(QStringLiteral("key needs an item view, a row and a key"));
    const QModelIndex index = model->index(words.at(1).toInt(), 0);
    if (!index.isValid())
        return err(QStringLiteral("no such row"));
    const QVariant row = index.data(Qt::DisplayRole);
    // A map, or a value of its own type that converts to one (the contact lists').
    if (row.metaType().id() != QMetaType::QVariantMap && !row.canConvert<QVariantMap>())
        return err(QStringLiteral("the row holds no map"));
    const QVariantMap map = row.toMap();
    const auto found = map.constFind(words.at(2));
    return found == map.constEnd() ? err(QStringLiteral("no key ") + words.at(2)) : ok(oneLine(found->toString()));
}

// "painted <view> <row>": the texts the row's painter draws, " | " between them,
// "*" in front of each drawn bold.
QString hookPainted(const HookCall &call)
{
    const QStringList &words = call.words;
    QObject *object = call.object;
    auto *view = qobject_cast<QAbstractItemView *>(object);
    const QModelIndex index = view && view->model() && words.size() > 1 ? indexOf(view->model(), words.at(1), 0)
                                                                        : QModelIndex();
    if (!index.isValid())
        return err(QStringLiteral("painted needs an item view and a row"));
    return ok(oneLine(OvPaintedTexts::ofRow(view, index).join(QStringLiteral(" | "))));
}

QString hookSelect(const HookCall &call)
{
    const QStringList &words = call.words;
    QObject *object = call.object;
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (!view || !view->model() || words.size() < 2)
        return err(QStringLiteral("select needs an item view and a row"));
    // "select <view> <row> [<child row>]": a child row of a tree's top-level row.
    QModelIndex index = view->model()->index(words.at(1).toInt(), 0);
    if (words.size() > 2)
        index = view->model()->index(words.at(2).toInt(), 0, index);
    if (!index.isValid())
        return err(QStringLiteral("no such row"));
    view->setCurrentIndex(index);
    return ok();
}

struct HookVerb {
    const char *name;
    QString (*run)(const HookCall &);
    bool onObject;  // the first word names the object it works on
    // Acts on a widget: the widget is reached as a user would first (a field typed
    // into or set, a view's row chosen, a slot run on a page).
    bool reachFirst;
};

const HookVerb kHookVerbs[] = {
    {"quit", hookQuit, false, false},
    {"filedialog", hookFileDialog, false, false},
    {"windows", hookWindows, false, false},
    {"firstpaint", hookFirstPaint, false, false},
    {"presses", hookPresses, false, false},
    {"texts", hookTexts, false, false},
    {"notices", hookNotices, false, false},
    {"noticeleft", hookNoticeLeft, false, false},
    {"notesclosed", hookNotesClosed, false, false},
    {"shot", hookShot, false, false},
    {"tray", hookTray, false, false},
    {"show", hookShow, false, false},
    {"visible", hookVisible, true, false},
    {"text", hookText, true, false},
    {"class", hookClass, true, false},
    {"get", hookGet, true, false},
    {"set", hookSet, true, true},
    {"click", hookClick, true, false},
    {"type", hookType, true, true},
    {"invoke", hookInvoke, true, true},
    {"rows", hookRows, true, false},
    {"cell", hookCell, true, false},
    {"enter", hookEnter, true, false},
    {"itemrect", hookItemRect, true, false},
    {"clickitem", hookClickItem, true, false},
    {"screenpos", hookScreenPos, true, false},
    {"key", hookKey, true, false},
    {"painted", hookPainted, true, false},
    {"select", hookSelect, true, true},
};

QString execute(const QString &verb, const QStringList &words, const QString &rest)
{
    if (verb.startsWith(QLatin1String("web")))
        return webCommand(verb, words.value(0), rest.section(QLatin1Char(' '), 1));
    const auto found = std::find_if(std::begin(kHookVerbs), std::end(kHookVerbs),
                                    [&verb](const HookVerb &v) { return verb == QLatin1String(v.name); });
    const bool known = found != std::end(kHookVerbs);
    if (known && !found->onObject)
        return found->run({words, rest});
    if (words.isEmpty())
        return err(QStringLiteral("missing object name"));
    QObject *object = findObject(words.first());
    if (!object)
        return err(QStringLiteral("no object ") + words.first());
    if (!known)
        return err(QStringLiteral("unknown command ") + verb);
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && found->reachFirst) {
        const Reach where = reach(widget);
        if (!where.ok())
            return err(where.why);
    }
    return found->run({words, rest, object, widget});
}

} // namespace

OvTestHook::OvTestHook(QObject *parent)
    : QObject(parent)
{
}

bool OvTestHook::InstallFromEnvironment()
{
    const QString path = qEnvironmentVariable(kHookVariable);
    if (path.isEmpty())
        return false;
    return Install(path);
}

bool OvTestHook::Install(const QString &socketPath)
{
    if (!hookFolder().isEmpty())
        return false;  // one hook per program
    const QString path = QDir::cleanPath(socketPath);
    const QString refusal = OvHookFolder::Refusal(path);
    if (!refusal.isEmpty()) {
        OvWriteLog(Ov_LOG_ERROR, QStringLiteral("Test hook refused: ") + path + QStringLiteral(": ") + refusal,
                   kHookLog);
        return false;
    }
    auto *hook = new OvTestHook(qApp);
    if (!hook->listen(path)) {
        OvWriteLog(Ov_LOG_ERROR, QStringLiteral("Test hook refused: ") + path + QStringLiteral(": ") +
                                     hook->m_server->errorString(), kHookLog);
        delete hook;
        return false;
    }
    qApp->installEventFilter(new FirstPaintNote(hook));
    qApp->installEventFilter(new PressNote(hook));
    hookFolder() = QFileInfo(path).absolutePath();
    OvWriteLog(Ov_LOG_WARNING, QStringLiteral("Test hook on: it listens on ") + path, kHookLog);
    return true;
}

bool OvTestHook::listen(const QString &path)
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only a socket is taken away (a stale one of an earlier run): the folder's check
    // refused any other file already.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(QFile::encodeName(path).constData());
    if (!m_server->listen(path))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &OvTestHook::onConnection);
    return true;
}

void OvTestHook::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadable(socket); });
    }
}

void OvTestHook::onReadable(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QString line = QString::fromUtf8(socket->readLine()).trimmed();
        socket->write((Execute(line) + QLatin1Char('\n')).toUtf8());
    }
    if (socket->bytesAvailable() > kMaxLine)
        socket->abort();
}

QString OvTestHook::Execute(const QString &line)
{
    const QString verb = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    const QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return execute(verb, words, rest);
}
