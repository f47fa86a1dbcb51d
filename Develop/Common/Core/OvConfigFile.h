#pragma once
// The store of one XML configuration file ("OvConfig.xml" and its siblings): loaded
// once into a tree and read from the tree (each item's value kept once read, until the
// tree changes: painters read items per row); every write reads the file again,
// changes the item and writes the file back whole. Each operation holds the file's lock
// between processes (OvConfigLock, named by the semaphore key), which the updater
// program shares.
#include <QDomDocument>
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
    // Forgets every shared store, so the next use loads its file anew. Only for a
    // moment when no other thread uses a store (tests, a restart of the core).
    static void DropSharedStores();

    QString ReadConfigItem(const QString &section, const QString &key, const QString &defaultValue);
    // False when the item could not be stored (unreadable file at load, write failure).
    bool WriteConfigItem(const QString &section, const QString &key, const QString &value);
    OvConfigRows readDefaultApn();
    OvConfigRows readDefaultUSSDRecord();
    OvConfigRows autoMatchApn(const QString &operatorCode);

    QString filePath() const { return m_FilePath; }
    QString semaphoreKey() const;
    bool loaded() const { return m_Loaded; }

    static QString SemaphoreKeyFor(const QString &resolvedPath);

private:
    class Lock;

    static void CheckConfigDirExists();
    static QString CheckConfigFile(const QString &fileName);
    static bool CreateEmptyConfigFile(const QString &path);
    QString LoadDocument(QDomDocument &document) const;
    QString OpenConfigFile();
    QDomElement FindSpecifiedNode(const QString &section) const;
    QDomElement CheckConfigNode(const QDomElement &sectionElem, const QString &key) const;
    QString WriteConfigFile();
    OvConfigRows readRecords(const QString &tag, const QStringList &fields);

    // The tree changed: the values kept from it are forgotten.
    void forgetReadItems() { m_Items.reset(); }

    QDomDocument m_Document;
    // Every item of the tree by section and key, made at the first read after a load:
    // one walk of the tree instead of one per item read.
    std::optional<QHash<QPair<QString, QString>, QString>> m_Items;
    QString m_FilePath;
    OvConfigRows m_MatchRows;
    std::unique_ptr<OvConfigLock> m_ProcessLock;
    std::mutex m_Mutex;     // threads of this process, before the lock between processes
    bool m_Loaded = false;  // the last load succeeded
};
