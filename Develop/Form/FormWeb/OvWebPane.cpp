/*
 * Panes enter themselves in a map by name and make their web view on demand. prepare() makes a
 * view without a parent and loads the page; build() makes one in the host, or adopts the prepared
 * one, then places and shows it. Both go through make(), which hands over the published objects
 * before a page is loaded. reload() and run() need an existing view and load or run nothing
 * without one.
 */
#include "OvWebPane.h"

#include "OvGlobalEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>
#include <QWidget>

namespace {

QMap<QString, OvWebPane *> &panes()
{
    static QMap<QString, OvWebPane *> all;
    return all;
}

QString pagePath(const QString &page)
{
    return page.isEmpty() ? QString() : OvGlobalEnv::GetAppWorkingPath() + QDir::separator() + page;
}

} // namespace

OvWebPane::OvWebPane(QString name, QString page, OvWebViewOptions options)
    : m_Name(std::move(name))
    , m_Page(std::move(page))
    , m_Options(std::move(options))
{
    const QString path = pagePath(m_Page);
    // Replaces whatever folder the options brought: page "web/side/index.html" gives the
    // "web/side" folder under the program folder.
    m_Options.webFolder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    panes().insert(m_Name, this);
}

OvWebPane::~OvWebPane()
{
    // A later pane of the same name has taken over the entry; its registration must survive this
    // one's end.
    if (panes().value(m_Name) == this)
        panes().remove(m_Name);
}

OvWebPane *OvWebPane::find(const QString &name)
{
    return panes().value(name);
}

QUrl OvWebPane::pageUrl() const
{
    const QString path = pagePath(m_Page);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

QWidget *OvWebPane::widget() const
{
    return m_View ? m_View->widget() : nullptr;
}

bool OvWebPane::make(QWidget *parent)
{
    QString error;
    m_View = OvCreateWebEngineView(m_Options, parent, OvWebViewFormLog(), &error);
    if (!m_View) {
        OvWriteLog(Ov_LOG_ERROR, QStringLiteral("OvWebPane %1: no web view: %2").arg(m_Name, error),
                   QStringLiteral("Form.log"));
        return false;
    }
    // The list is read here alone, so an object published later reaches just the next view made.
    for (const auto &[name, object] : m_Published)
        m_View->publish(name, object);
    m_View->widget()->setObjectName(QStringLiteral("webView_") + m_Name);
    return true;
}

bool OvWebPane::prepare()
{
    if (m_View)
        return true;
    if (!make(nullptr))
        return false;
    reload();
    return true;
}

bool OvWebPane::build(QWidget *host, const QRect &geometry)
{
    if (!host)
        return false;
    QWidget *view = widget();
    if (view && view->parentWidget())
        return true;
    const bool prepared = view != nullptr;
    if (!prepared) {
        if (!make(host))
            return false;
        view = widget();
    } else {
        view->setParent(host);
    }
    view->setGeometry(geometry);
    view->show();
    // A prepared view is loading its page already; a second load would throw that work away.
    if (!prepared)
        reload();
    return true;
}

void OvWebPane::reload()
{
    const QUrl page = pageUrl();
    if (m_View && !page.isEmpty())
        m_View->load(page);
}

void OvWebPane::release()
{
    m_View.reset();
}

void OvWebPane::run(const QString &script)
{
    m_LastResult = QString();
    if (!m_View)
        return;
    // The answer may come after the pane's view (or the pane) is gone.
    std::weak_ptr<int> alive = m_Alive;
    m_View->evaluate(script, [this, alive](const QVariant &value) {
        if (alive.expired())
            return;
        // A JSON document needs an array or object at the top, so the value is wrapped in a list
        // and the brackets are cut off: 5 becomes "[5]", then "5". A string keeps its quotes.
        const QByteArray json = QJsonDocument::fromVariant(QVariantList{value}).toJson(QJsonDocument::Compact);
        m_LastResult = QString::fromUtf8(json.mid(1, json.size() - 2));
    });
}
