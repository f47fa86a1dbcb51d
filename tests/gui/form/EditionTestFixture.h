#pragma once
// Forms of the edition registry against a program folder staged with the R19K
// edition's configuration (its .ui files, start page, function buttons, animations).
#include "FormTestFixture.h"

#include "OvConfigFile.h"

#include <QComboBox>
#include <QFile>
#include <QStringList>

namespace ovtest {

class EditionTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        const QString config = path(QStringLiteral("Config/OvConfig.xml"));
        QFile::remove(config);
        ASSERT_TRUE(QFile::copy(QStringLiteral(PEM_RESOURCES_DIR "/Editions/R19K/OvConfig.xml"), config));
        QFile(config).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        OvConfigFile::DropSharedStores();
        setConfig(QStringLiteral("LogConfig"), QStringLiteral("LogServerEnabled"), QStringLiteral("0"));
    }
    // Animations off: every change applies at once.
    static void animationsOff() { setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableAnimation"), QStringLiteral("0")); }
};

// The texts of a box's items, in order.
inline QStringList comboItems(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace ovtest
