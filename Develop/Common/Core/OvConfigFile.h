#pragma once
// The store of one XML configuration file ("OvConfig.xml" and its siblings): loaded
// once into a tree and read from the tree (each item's value kept once read, until the
// tree changes: painters read items per row); every write reads the file again,
// changes the item and writes the file back whole. A tree that stands for the file's
// bytes is let go once its items are kept (a tree takes some forty times the file's
// size), and made again from those bytes when records are read or an item written.
// Each operation holds the file's lock between processes (OvConfigLock, named by the
// semaphore key), which the updater program shares.
#include <QDomDocument>
#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <mutex>
#include <optional>

class OvConfigLock;

using OvConfigRows = QVector<QStringList>;

class OvConfigFile {
public:
    explicit OvConfigFile(const QString &fileName);
    virtual ~OvConfigFile();
    OvConfigFile(const OvConfigFile &) = delete;
    OvConfigFile &operator=(const OvConfigFile &) = delete;

    // The shared store of this name (made at the first call, kept for the process).
    static OvConfigFile *GetConfigFile(const QString &fileName);
    // Reads the shared store of this name on the start's worker, beside the program's
    // start; its first user waits for the read (or reads the file itself while the
    // worker has not begun it). The configuration folder is resolved
    // by the caller, once the current folder is the program's. From the main thread.
    static void ReadAhead(const QString &fileName);
    // Waits until a read ahead has ended.
    static void FinishReadAhead();
    // Forgets every shared store, so the next use loads its file anew (after a read
    // ahead has ended). Only for a moment when no other thread uses a store (tests, a
    // restart of the core).
    static void DropSharedStores();

    QString ReadConfigItem(const QString &section, const QString &key, const QString &defaultValue);
    // False when the item could not be stored (unreadable file at load, write failure).
    bool WriteConfigItem(const QString &section, const QString &key, const QString &value);
    OvConfigRows readDefaultApn();
    OvConfigRows readDefaultUSSDRecord();
    OvConfigRows autoMatchApn(const QString &operatorCode);

    QString filePath() const { return m_FilePath; }
    QString semaphoreKey() const;

    static QString SemaphoreKeyFor(const QString &resolvedPath);

private:
    class Lock;

    // A store of a file in the configuration folder given. What went wrong while the
    // file was loaded is handed to the caller when it gives a place for it, and written
    // to the log otherwise.
    OvConfigFile(const QString &fileName, const QString &configDir, QString *problemOut);

    static void CheckConfigDirExists(const QString &dir);
    static QString CheckConfigFile(const QString &fileName, const QString &configDir);
    static bool CreateEmptyConfigFile(const QString &path);
    QString ReadFileBytes(QByteArray &bytes) const;
    QString ParseDocument(const QByteArray &bytes, QDomDocument &document) const;
    // Makes the tree again from the file, unless the file holds the bytes the tree
    // stands for already.
    QString OpenConfigFile();
    QString AddMissingSections();
    QDomElement FindSpecifiedNode(const QString &section) const;
    QDomElement CheckConfigNode(const QDomElement &sectionElem, const QString &key) const;
    QString WriteConfigFile();
    OvConfigRows readRecords(const QString &tag, const QStringList &fields);

    // The tree changed: the values kept from it are forgotten.
    void forgetReadItems() { m_Items.reset(); }
    // Keeps every item of the tree by section and key, unless kept already. Under m_Mutex.
    void keepReadItems();
    // The tree, made again from the bytes it stood for when it was let go. Under m_Mutex.
    QDomDocument &tree();
    // Lets the tree go when the file's bytes it stands for are kept. Under m_Mutex.
    void letTreeGo();

    QDomDocument m_Document;  // empty while let go
    bool m_TreeLetGo = false;
    // Every item of the tree by section and key, made at the first read after a load:
    // one walk of the tree instead of one per item read.
    std::optional<QHash<QPair<QString, QString>, QString>> m_Items;
    QString m_FilePath;
    OvConfigRows m_MatchRows;
    std::unique_ptr<OvConfigLock> m_ProcessLock;
    std::mutex m_Mutex;     // threads of this process, before the lock between processes
    // The file's bytes the tree stands for: those it was made from or last written as;
    // none while the tree holds a change the file does not.
    std::optional<QByteArray> m_TreeBytes;
};
