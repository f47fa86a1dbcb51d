#pragma once
// The store of one XML configuration file ("OvConfig.xml" and its siblings): loaded
// once into a tree and read from the tree (each item's value kept once read, until the
// tree changes: painters read items per row); every write reads the file again,
// changes the item and writes the file back whole. A tree that stands for the file's
// bytes is let go once its items are kept (a tree takes some forty times the file's
// size), and made again from those bytes when records are read or an item written.
// Each write holds the file's lock between processes (OvConfigLock, named by the
// semaphore key), which the updater program shares; reads answer from this process's
// own copy. While a write waits for the disk, other threads go on reading.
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
    // ahead and the writes handed over by WriteNotedAhead have ended). Only for a moment
    // when no other thread uses a store (tests, a restart of the core).
    static void DropSharedStores();
    // Hands WriteNotedItems of the shared store of this name to the start's worker, so
    // the caller does not wait for the disk (here, when no thread can be had). A write
    // handed over and not begun yet takes later noted items along.
    static void WriteNotedAhead(const QString &fileName);

    QString ReadConfigItem(const QString &section, const QString &key, const QString &defaultValue);
    // False when the item could not be stored (unreadable file at load, write failure).
    bool WriteConfigItem(const QString &section, const QString &key, const QString &value);
    // The default of an item a start found missing, stored only where the file still
    // lacks the item, after the items noted before it. Reads answer it at once; the file
    // gets it with its next write (WriteNotedItems or any item's), all noted items in
    // that one write. Takes no time on the disk.
    void NoteMissingItem(const QString &section, const QString &key, const QString &value);
    // Writes the items noted missing with one write of the file (none when the file
    // holds them all, or none was noted). Waits for the disk: for a side thread. False
    // when the file could not be written.
    bool WriteNotedItems();
    OvConfigRows readDefaultApn();
    OvConfigRows readDefaultUSSDRecord();
    OvConfigRows autoMatchApn(const QString &operatorCode);

    QString filePath() const { return m_FilePath; }
    QString semaphoreKey() const;

    static QString SemaphoreKeyFor(const QString &resolvedPath);

private:
    class WriteLock;

    struct NotedItem {
        QString section;
        QString key;
        QString value;
    };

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
    // The item of the tree, and its section, made at their ends when missing (added
    // then tells so).
    QDomElement FindOrAddItem(const QString &section, const QString &key, bool &added);
    // The noted items the tree lacks, added to it; true when there was one. Under m_Mutex.
    bool AddNotedItems();
    // One write of the file under the locks: the file read again, the noted items and
    // then the change (true when it changed the tree) applied, the tree written whole
    // when anything changed. The disk is waited for without m_Mutex. `what` names the
    // write in a refusal.
    template <typename Change> bool StoreChange(const QString &what, Change change);
    QByteArray TreeBytes() const;
    // Writes the bytes as the whole file and tells OvSaveFailure; the problem, or "".
    QString WriteFileBytes(const QByteArray &bytes) const;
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
    // The writers of this process, one at a time, before the lock between processes.
    std::mutex m_WriteMutex;
    // What this object holds (tree, items, bytes, noted items), after the two write
    // locks; never held while the disk is waited for, except at the load.
    std::mutex m_Mutex;
    // Items noted missing and not written yet, in order. Under m_Mutex.
    QVector<NotedItem> m_Noted;
    // The file's bytes the tree stands for: those it was made from or last written as;
    // none while the tree holds a change the file does not.
    std::optional<QByteArray> m_TreeBytes;
};
