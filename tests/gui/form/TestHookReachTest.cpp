// The test hook acts only as a user can: a widget is pressed where Qt's own hit-test at
// its centre finds it, and the answer says why not otherwise. A click is the mouse's
// press and release delivered to the window.
#include "OvTestHook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with a widget for every way a user cannot reach one, and some that can.
struct HookWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    int pressed = 0;

    QPushButton *button(const char *name, QRect place, QWidget *parent = nullptr)
    {
        auto *b = new QPushButton(QString::fromLatin1(name), parent ? parent : window.get());
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(place);
        return b;
    }

    HookWindow()
    {
        window->setObjectName(QStringLiteral("hookWindow"));
        window->setGeometry(100, 100, 300, 200);
        QObject::connect(button("pressMe", {10, 10, 80, 30}), &QPushButton::clicked, [this] { ++pressed; });
        button("hiddenButton", {100, 10, 60, 30})->hide();
        auto *panel = new QWidget(window.get());
        panel->setObjectName(QStringLiteral("hiddenPanel"));
        button("inHiddenPanel", {0, 0, 60, 30}, panel);
        panel->hide();
        button("offButton", {170, 10, 60, 30})->setEnabled(false);
        // An opaque label laid over a button covers it; a see-through one does not.
        button("coveredButton", {10, 50, 80, 30});
        auto *cover = new QLabel(window.get());
        cover->setObjectName(QStringLiteral("cover"));
        cover->setGeometry(0, 40, 100, 50);
        button("underGlass", {10, 100, 80, 30});
        auto *glass = new QLabel(window.get());
        glass->setObjectName(QStringLiteral("glass"));
        glass->setGeometry(0, 95, 100, 40);
        glass->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A button far down a scrolled page, and one in its sight.
        auto *scroll = new QScrollArea(window.get());
        scroll->setObjectName(QStringLiteral("scroll"));
        scroll->setGeometry(150, 50, 120, 80);
        auto *page = new QWidget;
        page->setFixedSize(100, 400);
        button("nearButton", {5, 5, 60, 30}, page);
        button("farButton", {5, 300, 60, 30}, page);
        scroll->setWidget(page);
        // Half out of the window: its centre is beyond the right edge.
        button("outsideButton", {260, 160, 100, 30});
        auto *field = new QLineEdit(window.get());
        field->setObjectName(QStringLiteral("field"));
        field->setGeometry(10, 150, 120, 28);
        // Wider than its box and text: the click goes to the box, as a user's does.
        auto *box = new QCheckBox(QStringLiteral("On"), window.get());
        box->setObjectName(QStringLiteral("wideBox"));
        box->setGeometry(140, 150, 150, 28);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

TEST(TestHookReach, ActsOnlyOnWidgetsAUserCanReachAndSaysWhyNot)
{
    HookWindow w;
    const struct {
        const char *line;
        const char *answer;
    } cases[] = {
        {"click pressMe", "ok"},
        {"click nearButton", "ok"},
        {"click underGlass", "ok"},
        {"click hiddenButton", "err hidden"},
        {"click inHiddenPanel", "err hidden (inside hiddenPanel, not shown)"},
        {"click offButton", "err disabled"},
        {"click coveredButton", "err covered by cover"},
        {"click farButton", "err scrolled out of the viewport of scroll"},
        {"click outsideButton", "err outside its window hookWindow"},
        // The verbs that type, set or run a slot reach their widget the same way.
        {"type field abc", "ok"},
        {"set farButton text x", "err scrolled out of the viewport of scroll"},
        {"invoke coveredButton click", "err covered by cover"},
        {"type hiddenButton abc", "err hidden"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvTestHook::Execute(QLatin1String(c.line)), QLatin1String(c.answer)) << c.line;
    EXPECT_EQ(w.window->findChild<QLineEdit *>(QStringLiteral("field"))->text(), QStringLiteral("abc"));
}

TEST(TestHookReach, AClickIsOnePressAndReleaseAndAModalWindowBlocksTheOthers)
{
    HookWindow w;
    ASSERT_EQ(OvTestHook::Execute(QStringLiteral("click pressMe")), QStringLiteral("ok"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.pressed == 1; }, 2000));
    QApplication::processEvents();
    EXPECT_EQ(w.pressed, 1);

    auto *box = w.window->findChild<QCheckBox *>(QStringLiteral("wideBox"));
    ASSERT_EQ(OvTestHook::Execute(QStringLiteral("click wideBox")), QStringLiteral("ok"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->isChecked(); }, 2000));

    QDialog dialog(w.window.get());
    dialog.setObjectName(QStringLiteral("askDialog"));
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(OvTestHook::Execute(QStringLiteral("click pressMe")),
              QStringLiteral("err blocked by the modal window askDialog"));
    dialog.hide();
    EXPECT_EQ(OvTestHook::Execute(QStringLiteral("click pressMe")), QStringLiteral("ok"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.pressed == 2; }, 2000));
}

// An action is pressed in its open menu (a popup window of its own, not clipped by the
// button that owns it); a closed menu is reached through its owner.
TEST(TestHookReach, AnActionIsPressedInItsOpenMenuOrThroughItsOwner)
{
    HookWindow w;
    auto *owner = w.window->findChild<QPushButton *>(QStringLiteral("pressMe"));
    auto *menu = new QMenu(owner);
    QAction *pick = menu->addAction(QStringLiteral("Pick"));
    pick->setObjectName(QStringLiteral("actionPick"));
    int picked = 0;
    QObject::connect(pick, &QAction::triggered, [&picked] { ++picked; });

    menu->popup(owner->mapToGlobal(QPoint(0, owner->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_EQ(OvTestHook::Execute(QStringLiteral("click pressMe")),
              QStringLiteral("err the popup QMenu is open over it"));
    EXPECT_EQ(OvTestHook::Execute(QStringLiteral("click actionPick")), QStringLiteral("ok"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return picked == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000)) << "the click closes the menu";

    owner->hide();
    EXPECT_EQ(OvTestHook::Execute(QStringLiteral("click actionPick")), QStringLiteral("err its owner pressMe is hidden"));
}

} // namespace
