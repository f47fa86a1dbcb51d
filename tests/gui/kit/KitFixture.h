#pragma once
// A test folder that stands in for the program folder: configuration, language and
// style sheet files are made under it and every shared store starts afresh.
#include "QtPrint.h"
#include "TempRoot.h"

#include "OvConfigFile.h"
#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"

#include <QString>
#include <QStringList>

namespace kittest {

class KitTest : public ::testing::Test {
protected:
    KitTest()
    {
        OvGlobalEnv::SetAppWorkingPath(QString::fromStdString(root.path()));
        OvConfigFile::DropSharedStores();
        OvLanguageTool::ReleaseInstance();
        OvLanguageTool::SetErrorSink([this](const QString &message) { messages << message; });
    }
    ~KitTest() override
    {
        OvLanguageTool::ReleaseInstance();
        OvLanguageTool::SetErrorSink({});
        OvConfigFile::DropSharedStores();
        OvGlobalEnv::SetAppWorkingPath(QString());
    }

    QString path(const QString &relative) const
    {
        return QString::fromStdString(root.file(relative.toStdString()));
    }
    void write(const QString &relative, const QString &text) const
    {
        root.write(relative.toStdString(), text.toStdString());
    }
    void setConfig(const QString &section, const QString &key, const QString &value)
    {
        OvFunctionConfig(kOvConfigFileName, true).WriteConfigItem(section, key, value);
    }
    // A language file in the Language folder with the given id/text pairs.
    void writeLanguage(const QString &file, const QStringList &idTextPairs, const QString &language = {})
    {
        QString xml = QStringLiteral("<wordingFile%1><wordings>")
                          .arg(language.isEmpty() ? QString() : QStringLiteral(" language=\"%1\"").arg(language));
        for (int i = 0; i + 1 < idTextPairs.size(); i += 2)
            xml += QStringLiteral("<wording id=\"%1\" text=\"%2\"/>").arg(idTextPairs[i], idTextPairs[i + 1]);
        xml += QStringLiteral("</wordings></wordingFile>");
        write(QStringLiteral("Language/") + file, xml);
    }

    pemtest::TempRoot root;
    QStringList messages;
};

} // namespace kittest
