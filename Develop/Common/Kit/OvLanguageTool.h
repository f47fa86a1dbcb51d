#pragma once
// The wording of the current language by wording id, the Qt translation of that
// language and its style sheet. Replaced whenever the configured language changes, so
// callers look it up with GetInstance() at every use and keep no pointer to it.
#include "OvWordingParser.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTranslator;
struct OvWordingRead;

class OvLanguageTool : public QObject
{
    Q_OBJECT

public:
    OvLanguageTool(const QString &name, QObject *parent = nullptr);
    ~OvLanguageTool() override;

    static void InitLanguage();
    // InitLanguage with the wordings read on the start's worker: the Qt translation
    // and the style sheet are set at once, the wordings are waited for by the first
    // GetInstance(). For the program's start, where other work comes before the first
    // wording is needed.
    static void InitLanguageAhead();
    static OvLanguageTool *GetInstance();
    // Drops the current tool (the next GetInstance() initialises again).
    static void ReleaseInstance();

    QString GetWording(const QString &id) const;
    // The wording of a count with %1 replaced by it: the id's "_One" form when the count
    // is 1 and the language has one ("1 contact was copied"), else the id's own text.
    QString GetCountWording(const QString &id, qlonglong count) const;
    // Every wording id, sorted.
    QStringList GetAllWordingID() const;
    // The ids that begin with the prefix (a form's wordings begin with its name), sorted;
    // a look-up in the sorted ids, so building a form does not walk every wording.
    QStringList GetWordingIdsStartingWith(const QString &prefix) const;
    QString GetCurrentLanguageFile() const;
    QString GetLanguageName() const;

    // The configured name as a path: the name itself when such a file exists, else the
    // file of that name in the Language folder, else empty.
    static QString translateLanguageFile(const QString &name);

    bool LoadWordings();

    // Shows a message to the user (an information box by default).
    static void DisplayError(QString message);
    using ErrorSink = std::function<void(const QString &)>;
    // Replaces the message box, e.g. for tests; an empty sink restores it.
    static void SetErrorSink(ErrorSink sink);

    // The style sheet a language file gets: "<base>_Linux.qss" when it exists in the
    // style sheet folder, else "English_Win.qss".
    static QString styleSheetNameFor(const QString &languageFile);

private:
    static void initUiLanguage(bool ahead = false);
    static void initQtTranslator();
    static void setFontStyleSheet();
    static QString baseNameOf(const QString &languageFile);

    QString m_LanguageFile;
    QString m_LanguageName;
    OvWordingStore m_Wordings;
    // The wordings being read on a side thread (InitLanguageAhead), until the first
    // GetInstance() takes them; like the tool itself, used on the GUI thread.
    std::unique_ptr<OvWordingRead> m_Pending;

    // Takes what a read of the language file found; tells the user when it found no file.
    bool takeRead(OvWordingRead &read);
    void finishReading();

    static OvLanguageTool *m_Instance;
    static QTranslator *m_QtTranslator;
    static ErrorSink m_ErrorSink;
};
