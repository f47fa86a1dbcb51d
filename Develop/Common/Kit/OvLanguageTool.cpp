/*
 * Holds the wordings of the configured language in one shared tool and sets the Qt translation and
 * style sheet that go with it. initUiLanguage replaces the tool when the configured file differs,
 * and reads the wordings at once or queues the read on a side thread and leaves it in m_Pending.
 * GetInstance joins a pending read before it returns the tool. Either way takeRead stores the
 * result and reports errors on the calling thread. Translator and style sheet come after the tool,
 * since both derive their names from its language file.
 */
#include "OvLanguageTool.h"

#include "OvConfigKeys.h"
#include "OvGlobalEnv.h"
#include "OvSideThread.h"
#include "OvWordingParser.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTranslator>

#include <algorithm>
#include <thread>

// A language file read and parsed, at once or on a side thread. A side thread alone
// writes the results, and they are read after it is joined.
struct OvWordingRead {
    OvSideThread::Job job;
    OvWordingTable table;
    OvWordingStore store; // the table's wordings, kept compact (the table's own are let go)
    QString openError; // set when the file could not be opened
    ~OvWordingRead()
    {
        // The job writes into this object through a raw pointer, so the object must outlive it.
        if (job.joinable())
            job.join();
    }
    // May run on a side thread, so it fills only this object and shows no message. A failed open
    // always leaves a non-empty openError, because takeRead takes an empty one as success.
    void read(const QString &path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            table = parseWordingFile(file.readAll());
            store = OvWordingStore(table.wordings);
            table.wordings = {};
        } else
            openError = file.errorString().isEmpty() ? QStringLiteral("unknown error") : file.errorString();
    }
};

OvLanguageTool *OvLanguageTool::m_Instance = nullptr;
QTranslator *OvLanguageTool::m_QtTranslator = nullptr;
OvLanguageTool::ErrorSink OvLanguageTool::m_ErrorSink;

namespace {

const QString kDefaultLanguage = QStringLiteral("English.xml");
const QString kFallbackStyleSheet = QStringLiteral("English_Win.qss");

QString configuredLanguage()
{
    return OvConfig::text(OvConfigKey::DefaultLanguage, kDefaultLanguage);
}

bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

OvLanguageTool::OvLanguageTool(const QString &name, QObject *parent)
    : QObject(parent)
    , m_LanguageName(QStringLiteral("unknown"))
{
    const QString configFolder = OvGlobalEnv::GetCofigAbsolutePath();
    // mkdir creates only the last folder of the path; its parent must exist.
    if (!QDir(configFolder).exists())
        QDir().mkdir(configFolder);
    m_LanguageFile = translateLanguageFile(name);
    if (m_LanguageFile.isEmpty())
        DisplayError(QStringLiteral("Wording file %1 do not exists").arg(name));
}

// Defined here because m_Pending needs the complete OvWordingRead to delete it.
OvLanguageTool::~OvLanguageTool() = default;

void OvLanguageTool::InitLanguage()
{
    initUiLanguage();
    initQtTranslator();
    setFontStyleSheet();
}

void OvLanguageTool::InitLanguageAhead()
{
    initUiLanguage(true);
    initQtTranslator();
    setFontStyleSheet();
}

OvLanguageTool *OvLanguageTool::GetInstance()
{
    if (!m_Instance)
        InitLanguage();
    else if (m_Instance->m_Pending)
        m_Instance->finishReading();
    return m_Instance;
}

void OvLanguageTool::ReleaseInstance()
{
    // Deleting the tool also deletes a pending read, whose destructor waits for its thread.
    delete m_Instance;
    m_Instance = nullptr;
}

QString OvLanguageTool::GetWording(const QString &id) const
{
    return m_Wordings.text(id);
}

QString OvLanguageTool::GetCountWording(const QString &id, qlonglong count) const
{
    // Only a count of exactly 1 tries the "_One" form, so 0 takes the plain wording.
    QString text = count == 1 ? m_Wordings.text(QString(id + QStringLiteral("_One"))) : QString();
    if (text.isEmpty())
        text = m_Wordings.text(id);
    return text.replace(QStringLiteral("%1"), QString::number(count));
}

QStringList OvLanguageTool::GetAllWordingID() const
{
    return m_Wordings.ids();
}

QStringList OvLanguageTool::GetWordingIdsStartingWith(const QString &prefix) const
{
    return m_Wordings.idsStartingWith(prefix);
}

QString OvLanguageTool::GetCurrentLanguageFile() const
{
    return m_LanguageFile;
}

QString OvLanguageTool::GetLanguageName() const
{
    return m_LanguageName;
}

QString OvLanguageTool::translateLanguageFile(const QString &name)
{
    // The name is tried as given first, so a relative name found in the current directory wins
    // over the Language folder.
    if (isFile(name))
        return name;
    if (name.isEmpty())
        return {};
    const QString inFolder = OvGlobalEnv::GetLanguageAbsolutePath() + QDir::separator() + name;
    return isFile(inFolder) ? inFolder : QString();
}

bool OvLanguageTool::LoadWordings()
{
    if (m_LanguageFile.isEmpty())
        return false;

    // No job is started here: the read runs on the calling thread.
    OvWordingRead read;
    read.read(m_LanguageFile);
    return takeRead(read);
}

bool OvLanguageTool::takeRead(OvWordingRead &read)
{
    if (!read.openError.isEmpty()) {
        DisplayError(QStringLiteral("Cannot read file %1:\n%2.").arg(m_LanguageFile, read.openError));
        return false;
    }
    OvWordingTable &table = read.table;
    // Taken before the status is checked, so a file that names its language but fails afterwards
    // still changes the name.
    if (table.language)
        m_LanguageName = *table.language;
    switch (table.status) {
    case OvWordingTable::Status::ParseError:
        DisplayError(QStringLiteral("Parse error at line %1, column %2:\n%3")
                         .arg(table.errorLine)
                         .arg(table.errorColumn)
                         .arg(table.errorText));
        return false;
    case OvWordingTable::Status::NoWordings:
        qDebug() << "OvLanguageTool::ParseLanguageFile wordingCollection is null";
        return false;
    case OvWordingTable::Status::Ok:
        break;
    }
    // Reached only with status Ok; after a failure the earlier wordings stay in place.
    m_Wordings = std::move(read.store);
    return true;
}

void OvLanguageTool::finishReading()
{
    // Taken before anything is shown: the event loop of a message box may ask again.
    const std::unique_ptr<OvWordingRead> read = std::move(m_Pending);
    if (!read)
        return;
    // Joining comes before takeRead, as the side thread may still be writing the results.
    if (read->job.joinable())
        read->job.join();
    takeRead(*read);
}

void OvLanguageTool::DisplayError(QString message)
{
    if (m_ErrorSink) {
        m_ErrorSink(message);
        return;
    }
    QMessageBox::information(nullptr, tr("OvLanguageTool"), message, QMessageBox::Ok);
}

void OvLanguageTool::SetErrorSink(ErrorSink sink)
{
    m_ErrorSink = std::move(sink);
}

void OvLanguageTool::initUiLanguage(bool ahead)
{
    const QString name = configuredLanguage();
    // Compares resolved paths, so the same file is not loaded twice. Two empty paths are equal as
    // well, so a missing file is not reported again at each call.
    if (m_Instance && translateLanguageFile(name) == m_Instance->m_LanguageFile)
        return;
    ReleaseInstance();
    m_Instance = new OvLanguageTool(name);
    if (!ahead || m_Instance->m_LanguageFile.isEmpty()) {
        m_Instance->LoadWordings();
        return;
    }
    auto read = std::make_unique<OvWordingRead>();
    // The job gets the raw address and its own copy of the path. The address stays valid when the
    // unique_ptr moves into m_Pending below, since the object itself does not move.
    read->job = OvSideThread::Queue([read = read.get(), path = m_Instance->m_LanguageFile] { read->read(path); });
    // No thread to wait for: the wordings are read at once instead.
    if (!read->job.joinable()) {
        m_Instance->LoadWordings();
        return;
    }
    m_Instance->m_Pending = std::move(read);
}

QString OvLanguageTool::baseNameOf(const QString &languageFile)
{
    // baseName() ends at the first dot: "English.xml" gives "English".
    return QFileInfo(languageFile).baseName();
}

void OvLanguageTool::initQtTranslator()
{
    if (!QCoreApplication::instance())
        return;
    // One translator, owned by the application, serves every language; load() replaces what it
    // held before.
    if (!m_QtTranslator) {
        m_QtTranslator = new QTranslator(QCoreApplication::instance());
        QCoreApplication::installTranslator(m_QtTranslator);
    }
    const QString base = baseNameOf(m_Instance ? m_Instance->m_LanguageFile : QString());
    // A missing qt_<base>.qm falls back to qt.qm of the same folder; a failed load leaves it empty.
    (void)m_QtTranslator->load(QStringLiteral("qt_%1.qm").arg(base), OvGlobalEnv::GetLanguageAbsolutePath());
}

QString OvLanguageTool::styleSheetNameFor(const QString &languageFile)
{
    const QString sheet = baseNameOf(languageFile) + QStringLiteral("_Linux.qss");
    const QString path = OvGlobalEnv::GetQssAbsolutePath() + QDir::separator() + sheet;
    return QFileInfo(path).isFile() ? sheet : kFallbackStyleSheet;
}

void OvLanguageTool::setFontStyleSheet()
{
    // Passes on the sheet's bare file name, not its path.
    OvGlobalEnv::setAppStyleSheet(styleSheetNameFor(m_Instance ? m_Instance->m_LanguageFile : QString()));
}
