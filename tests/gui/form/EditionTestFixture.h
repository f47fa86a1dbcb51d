#pragma once
// Forms of the edition registry against a program folder staged with the R19K
// edition's configuration (its .ui files, start page, function buttons, animations).
#include "FormTestFixture.h"

#include "OvConfigFile.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QStackedWidget>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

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

// Counts the resizes of the widgets it watches.
class ResizeCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Resize;
        return false;
    }
};

// The Connect strip is laid out once, when the window is shown: its page gets the
// height it asks for, so the access-point choice keeps its own height and nothing in
// the strip is resized again after the window's first frame (the choice's delayed
// size adjustment used to grow it by 2 px and the layout shrank it back, two more
// pictures of the whole window just after the first).
inline void expectConnectStripSettledWhenShown(QWidget *window)
{
    auto *strip = window->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetConnect"));
    ASSERT_NE(strip, nullptr);
    QWidget *page = strip->currentWidget();
    ASSERT_NE(page, nullptr);
    auto *apn = page->findChild<QComboBox *>(QStringLiteral("comboBoxAPN"));
    ASSERT_NE(apn, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_LE(page->sizeHint().height(), strip->height());
    EXPECT_EQ(apn->height(), apn->sizeHint().height());
    ResizeCounter resizes;
    for (QWidget *w : page->findChildren<QWidget *>())
        w->installEventFilter(&resizes);
    page->installEventFilter(&resizes);
    QTest::qWait(200);
    EXPECT_EQ(resizes.count, 0);
    EXPECT_EQ(apn->height(), apn->sizeHint().height());
    window->hide();
}

} // namespace ovtest
