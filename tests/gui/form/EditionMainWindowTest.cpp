// The R19K main window offscreen: start page, page set and back target, the function
// bar (move buttons above four items, the sliding row), expand and collapse with and
// without animations, the adjusted position and the network display.
#include "EditionTestFixture.h"

#include "OvFormMain_R19K.h"
#include "OvPictureTool.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

using namespace ovtest;

namespace {

// Drives the main window through its buttons and slots, without a modem. Config values such as the
// enabled functions and the start page are set before window() builds the form, and the shared
// read-beans supply the network state. Checks read child widgets by object name and compare pages
// by pointer with the form registry. TearDown resets the network bean and airplane mode, which
// would otherwise carry over into the next test.
class R19KMainWindowTest : public EditionTest {
protected:
    void TearDown() override
    {
        OvFormBase::getNetworkReadBean()->ClearStatus();
        OvFormBase::getNetCardReadBean()->m_IsAirplaneMode = false;
        EditionTest::TearDown();
    }
    static OvFormMain_R19K *window() { return built<OvFormMain_R19K>(OvForms::Main); }
    template <class W>
    static W *widget(const OvFormBase *form, const char *name)
    {
        // A missing widget is recorded as a failure with its name, but null is still returned, so
        // callers that go on to use the pointer depend on the name being right.
        auto *found = form->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Call this before window(). It writes all nine keys, with an empty value for those not
    // listed, so no function stays enabled from the shipped settings.
    static void enableFunctions(const QStringList &keys)
    {
        for (const char *key : {"MainFunc_Connect", "MainFunc_Sms", "MainFunc_Phonebook", "MainFunc_Call",
                                "MainFunc_CallHis", "MainFunc_Settings", "MainFunc_Ussd", "MainFunc_Stk",
                                "MainFunc_Home"}) {
            const QString k = QString::fromLatin1(key);
            setConfig(QStringLiteral("MainFunction"), k, keys.contains(k) ? QStringLiteral("enabled") : QString());
        }
    }
    // Pictures are compared as images, because QPixmap has no comparison by content while QImage
    // has.
    static QImage picture(const QString &name) { return OvPictureTool::GetFilePixmap(name).toImage(); }
};

TEST(R19KMainWindowRules, InitFormIdMapsByExactComparison)
{
    // Anything but an exact match falls back to 64: lower case, a trailing blank, a name without a
    // mapping and the empty string alike.
    const struct {
        const char *value;
        int page;
    } cases[] = {{"FormIdData", 64}, {"FormIdSms", 17},  {"FormIdSetting", 66}, {"FormIdPhonebook", 14},
                 {"FormIdHome", 2},  {"formidhome", 64}, {"FormIdHome ", 64},   {"FormIdConnect", 64},
                 {"", 64}};
    for (const auto &c : cases)
        EXPECT_EQ(OvFormMain_R19K::initFormIdFromConfig(QString::fromLatin1(c.value)), c.page) << c.value;
}

TEST(R19KMainWindowRules, ExpandingKeepsThePositionOnlyWhenTheExpandedWindowFits)
{
    // The position is kept only if the window, grown to 653, stays inside the area: from y 147 it
    // ends at 147 + 653 = 800 and stays, from 148 it would end at 801. Otherwise y becomes half
    // the spare height, rounded down, as in (770 - 653) / 2 = 58. Only y is ever recomputed; x is
    // kept even in the row where 900 + 474 passes the right edge at 1280.
    const struct {
        QRect window, available;
        QPoint expected;
    } cases[] = {
        {{100, 100, 474, 188}, {0, 0, 1280, 800}, {100, 100}},
        {{100, 147, 474, 188}, {0, 0, 1280, 800}, {100, 147}},  // bottom exactly at the edge
        {{100, 148, 474, 188}, {0, 0, 1280, 800}, {100, 73}},   // (800 - 653) / 2
        {{900, 10, 474, 188}, {0, 0, 1280, 800}, {900, 73}},    // past the right edge
        {{50, 400, 474, 188}, {0, 30, 1280, 770}, {50, 58}},    // the area's top is not added
        {{50, 10, 474, 188}, {0, 30, 1280, 770}, {50, 58}},     // above the area
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvFormMain_R19K::adjustedPosition(c.window, c.available, 653), c.expected)
            << c.window.y() << " in " << c.available.height();
}

TEST_F(R19KMainWindowTest, StartsCollapsedOnItsConfiguredPageWithTheR19KPages)
{
    // The start page is read while the window is built, so the setting has to come first.
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("InitFormId"), QStringLiteral("FormIdHome"));
    OvFormMain_R19K *main = window();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->isExpanded());
    EXPECT_EQ(main->height(), 188);
    // The collapsed panel is 12 px taller than the window, 200 against 188, so its lower edge is
    // cut off by the window.
    EXPECT_EQ(widget<QWidget>(main, "widgetMainWindow")->size(), QSize(474, 200));
    EXPECT_EQ(main->getCurFormId(), OvForms::Home);
    auto *pages = widget<QStackedWidget>(main, "stackedMainFunc");
    ASSERT_EQ(pages->count(), 9);
    // The order counts, since each id is compared with the page at the same index. Comparing
    // pointers shows that the stack holds the registry's own forms and not second copies.
    const FormId expected[] = {64, 17, 14, 66, 34, 60, 2, 30, 33};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pages->widget(i), registry().GetCachedForm(expected[i])) << i;
    EXPECT_EQ(pages->currentWidget(), registry().GetCachedForm(OvForms::Home));
    // The connect page lives in a stack of its own.
    auto *connect = widget<QStackedWidget>(main, "stackedWidgetConnect");
    EXPECT_EQ(connect->currentWidget(), registry().GetCachedForm(OvForms::Connect));
    // The log entry of the main menu is hidden.
    const QAction *log = main->findChild<QAction *>(QStringLiteral("MainMenu_Log_Str"));
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->isVisible());
}

// The base pages are made for a larger window: in the page area they scroll instead
// of widening the area past the window's edge (it once grew to 640 px and the pages
// were cut on the right); a page that fits shows no scroll bars.
TEST_F(R19KMainWindowTest, PageAreaKeepsItsPlaceAndLargerPagesScroll)
{
    OvFormMain_R19K *main = window();
    ASSERT_NE(main, nullptr);
    auto *area = widget<QScrollArea>(main, "stackedMainFuncArea");
    auto *pages = widget<QStackedWidget>(main, "stackedMainFunc");
    ASSERT_TRUE(area && pages);
    // QScrollArea makes its content a child of the viewport, so this parent proves that the stack
    // really scrolls inside the area.
    EXPECT_EQ(pages->parentWidget(), area->viewport());

    // Scroll bars take their room only in a shown window.
    main->slotMainFormExpand();
    main->show();
    // A page made for the base window (640 x 420) beside one that fits.
    QWidget large, small;
    // Larger than the 474 x 365 area in both directions, so both scroll bars are needed; the
    // second page has no minimum and fits.
    large.setMinimumSize(640, 420);
    pages->addWidget(&large);
    pages->addWidget(&small);
    // The large page comes round again after the small one, to show that scrolling returns once
    // the bars have gone.
    const struct {
        QWidget *page;
        bool scrolls;
    } cases[] = {{&large, true}, {&small, false}, {&large, true}};
    for (const auto &c : cases) {
        pages->setCurrentWidget(c.page);
        // Layout changes are posted as events, so geometry and scroll ranges are up to date only
        // once these have been handled.
        QCoreApplication::processEvents();
        // The area starts at 288 and is 365 high, so it ends at 653, the bottom of the expanded
        // window. It must be the same for every page, whatever size the page asks for.
        EXPECT_EQ(area->geometry(), QRect(0, 288, 474, 365));
        if (c.scrolls) {
            // Scrolled to the end, the page's far corner shows.
            QCoreApplication::processEvents();
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
            EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
            // (639, 419) is the last pixel of a 640 x 420 page. With both bars at their maximum it
            // must lie within the viewport, or part of the page could never be reached.
            const QPoint corner = c.page->mapTo(area->viewport(), QPoint(639, 419));
            EXPECT_TRUE(area->viewport()->rect().contains(corner)) << corner.x() << "," << corner.y();
        } else {
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
            EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
            // Without scrolling the stack fills the viewport exactly, leaving no uncovered strip
            // beside a small page.
            EXPECT_EQ(pages->size(), area->viewport()->size());
        }
    }
    // removeWidget() takes a page out of the stack but leaves its parent as it is. Both pages are
    // local variables, so they are also detached from the window's tree before they go out of
    // scope.
    pages->removeWidget(&large);
    pages->removeWidget(&small);
    large.setParent(nullptr);
    small.setParent(nullptr);
}

// The window starts collapsed, its page area out of sight: its first page is not built
// with it (nothing of it would be in the first frame) but when the window first
// expands, before or after it is shown, and what the build adds to the page shows.
class R19KFirstPageTest : public R19KMainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(R19KFirstPageTest, IsBuiltWhenTheWindowFirstExpands)
{
    const bool expandFirst = GetParam();
    animationsOff();
    OvFormMain_R19K *main = window();
    ASSERT_NE(main, nullptr);
    OvFormBase *data = registry().GetCachedForm(OvForms::DataModule);
    ASSERT_NE(data, nullptr);
    // The page is already the current one while still unbuilt: the form object exists and sits in
    // the stack, and only its content waits for the first expand.
    EXPECT_EQ(widget<QStackedWidget>(main, "stackedMainFunc")->currentWidget(), data);
    EXPECT_FALSE(data->isBuilt());
    auto *expand = widget<QPushButton>(main, "pushButtonExpand");
    if (expandFirst)
        expand->click();
    main->show();
    QCoreApplication::processEvents();
    // Showing alone must not build the page, so at this point it is built only in the run that
    // expanded first.
    EXPECT_EQ(data->isBuilt(), expandFirst);
    if (!expandFirst)
        expand->click();
    EXPECT_TRUE(data->isBuilt());
    ASSERT_NE(data->uiRootWidget(), nullptr);
    // Being built is not enough: the content was added to a page already in the stack, so it must
    // become visible as well, for which up to 1000 ms are allowed.
    EXPECT_TRUE(QTest::qWaitFor([data] { return data->uiRootWidget()->isVisible(); }, 1000));
    main->hide();
}

// The names tell the runs apart in the test report: false becomes ExpandedOnceShown, true
// ExpandedBeforeShown.
INSTANTIATE_TEST_SUITE_P(Start, R19KFirstPageTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "ExpandedBeforeShown" : "ExpandedOnceShown"; });

TEST_F(R19KMainWindowTest, ConnectStripIsLaidOutOnceWhenShown)
{
    OvFormMain_R19K *main = window();
    ASSERT_NE(main, nullptr);
    expectConnectStripSettledWhenShown(main);
}

TEST_F(R19KMainWindowTest, BackGoesToTheButtonOfThePreviousPageAndFromDiagnosticsToData)
{
    animationsOff();
    OvFormMain_R19K *main = window();
    ASSERT_NE(main, nullptr);
    // Diagnostics, Home and the call module lead back to the data page; the other pages lead back
    // to themselves. One window serves all rows, so each row also starts from the page the row
    // before it returned to.
    const struct {
        FormId previous;
        FormId back;
    } cases[] = {{OvForms::Diagnose, OvForms::DataModule}, {OvForms::PhonebookModule, OvForms::PhonebookModule},
                 {OvForms::Sms, OvForms::Sms},             {OvForms::UssdModule, OvForms::UssdModule},
                 {OvForms::SettingModule, OvForms::SettingModule}, {OvForms::Home, OvForms::DataModule},
                 {OvForms::CallModule, OvForms::DataModule}};
    for (const auto &c : cases) {
        // Two pages are opened in turn because going back concerns the page before the current
        // one: c.previous has to be left before it counts as previous.
        main->setFrontWidget(c.previous);
        main->setFrontWidget(c.previous == OvForms::Stk ? OvForms::Home : OvForms::Stk);
        main->slotBackToPreForm();
        EXPECT_EQ(main->getCurFormId(), c.back) << "back from " << c.previous;
    }
}

TEST_F(R19KMainWindowTest, MoveButtonsShowAboveFourItemsAndSlideTheRow)
{
    animationsOff();
    enableFunctions({"MainFunc_Sms", "MainFunc_Phonebook", "MainFunc_Settings", "MainFunc_Ussd"});
    OvFormMain_R19K *four = window();
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->mainFunctionItemCount(), 4);
    // isHidden() tells whether the widget itself was hidden. The window is never shown in this
    // test, so isVisible() would be false for every button and prove nothing.
    EXPECT_TRUE(widget<QPushButton>(four, "pushButtonMoveLeft")->isHidden());
    EXPECT_TRUE(widget<QPushButton>(four, "pushButtonMoveRight")->isHidden());
    EXPECT_TRUE(widget<QPushButton>(four, "pushButtonDataRecord")->isHidden());
    EXPECT_TRUE(widget<QLabel>(four, "labelDataRecord")->isHidden());
    // The start page's button is hidden: no selector until a shown button is chosen.
    EXPECT_TRUE(widget<QLabel>(four, "labelSelector")->isHidden());
    widget<QPushButton>(four, "pushButtonShortMessage")->click();
    EXPECT_FALSE(widget<QLabel>(four, "labelSelector")->isHidden());
    // The forms are cached, so the registry is reset and its form names set up again before
    // window() can build a second window from the new settings. The first window's pointers are
    // not used after this.
    registry().resetForTests();
    OvTopFormManager::InitFormName();

    enableFunctions({"MainFunc_Connect", "MainFunc_Sms", "MainFunc_Phonebook", "MainFunc_Settings", "MainFunc_Ussd"});
    OvFormMain_R19K *five = window();
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->mainFunctionItemCount(), 5);
    auto *left = widget<QPushButton>(five, "pushButtonMoveLeft");
    auto *right = widget<QPushButton>(five, "pushButtonMoveRight");
    auto *row = widget<QWidget>(five, "widgetMainFunctionItemAll");
    EXPECT_FALSE(left->isHidden());
    EXPECT_FALSE(right->isHidden());
    // Five items of 84 px each make 420. Four are in view, so a single step of 84 reaches the end
    // of the row.
    EXPECT_EQ(row->width(), 420);
    EXPECT_FALSE(left->isEnabled());
    EXPECT_TRUE(right->isEnabled());
    // Without the selector animation the row slides at once, one item per click.
    right->click();
    // At -84 the fifth item is in view and nothing is left to the right, so the enabled states
    // swap; at 0 they swap back. A button that stayed enabled at its end could slide the row into
    // empty space.
    EXPECT_EQ(row->x(), -84);
    EXPECT_TRUE(left->isEnabled());
    EXPECT_FALSE(right->isEnabled());
    left->click();
    EXPECT_EQ(row->x(), 0);
    EXPECT_FALSE(left->isEnabled());
}

TEST_F(R19KMainWindowTest, FunctionButtonsSwitchPagesAndTheSelectorFollows)
{
    animationsOff();
    OvFormMain_R19K *main = window();
    ASSERT_NE(main, nullptr);
    auto *selector = widget<QLabel>(main, "labelSelector");
    // The data button comes last because the window starts on the data page by default; after the
    // other pages its click is a real change.
    const struct {
        const char *button;
        FormId page;
        OvFormMain_R19K::MainFunctionItem item;
    } cases[] = {{"pushButtonShortMessage", OvForms::Sms, OvFormMain_R19K::ItemSms},
                 {"pushButtonPhonebook", OvForms::PhonebookModule, OvFormMain_R19K::ItemPhonebook},
                 {"pushButtonCall", OvForms::CallModule, OvFormMain_R19K::ItemCall},
                 {"pushButtonSettings", OvForms::SettingModule, OvFormMain_R19K::ItemSettings},
                 {"pushButtonUssd", OvForms::UssdModule, OvFormMain_R19K::ItemUssd},
                 {"pushButtonStk", OvForms::Stk, OvFormMain_R19K::ItemStk},
                 {"pushButtonHome", OvForms::Home, OvFormMain_R19K::ItemHome},
                 {"pushButtonDataRecord", OvForms::DataModule, OvFormMain_R19K::ItemData}};
    auto *pages = widget<QStackedWidget>(main, "stackedMainFunc");
    for (const auto &c : cases) {
        auto *button = widget<QPushButton>(main, c.button);
        button->click();
        EXPECT_EQ(main->getCurFormId(), c.page) << c.button;
        EXPECT_EQ(pages->currentWidget(), registry().GetCachedForm(c.page)) << c.button;
        // The selector sits centred under the button.
        EXPECT_EQ(selector->pos(), main->selectorPosition(c.item)) << c.button;
        EXPECT_EQ(selector->x() + selector->width() / 2, button->x() + button->width() / 2) << c.button;
    }
}

TEST_F(R19KMainWindowTest, WithoutAnimationsExpandAndCollapseApplyAtOnce)
{
    animationsOff();
    OvFormMain_R19K *main = window();
    ASSERT_NE(main, nullptr);
    auto *expand = widget<QPushButton>(main, "pushButtonExpand");
    auto *panel = widget<QWidget>(main, "widgetMainWindow");
    // Each panel's own background (not its children) is drawn from the corners and edges
    // of its picture: at the panel's size its edges, rows, separators and body are where
    // the look has them, and its corners are round.
    struct Look {
        QPoint at;
        QRgb colour;
        const char *part;
    };
    // Draws the panel into an empty image and compares single pixels with exact colours. The
    // default part of the list is placed relative to the panel's size, so it serves for both 200
    // and 653 px; the argument adds points that exist only in the expanded look.
    auto shows = [panel](std::initializer_list<Look> looks) {
        QImage drawn(panel->size(), QImage::Format_ARGB32_Premultiplied);
        // Starts fully transparent, so pixels the panel leaves unpainted read as 0, which is what
        // the round corners are checked for.
        drawn.fill(Qt::transparent);
        // Empty render flags leave out the children, which render() draws by default; otherwise
        // labels and buttons would cover the points being checked.
        panel->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        const int right = drawn.width() - 1, bottom = drawn.height() - 1, middle = drawn.width() / 2;
        QList<Look> all{{{0, 0}, 0x00000000, "outside the top left corner"},
                        {{right, bottom}, 0x00000000, "outside the bottom right corner"},
                        {{middle, 0}, 0xffc9d1da, "top edge"},
                        {{0, bottom - 20}, 0xffc9d1da, "left edge"},
                        {{right, bottom - 20}, 0xffc9d1da, "right edge"},
                        {{middle, bottom}, 0xffc9d1da, "bottom edge"},
                        {{middle, 20}, 0xffffffff, "title row"},
                        {{middle, 40}, 0xffeceff3, "first separator"},
                        {{middle, 54}, 0xffffffff, "status row"},
                        {{middle, 68}, 0xffeceff3, "second separator"},
                        {{middle, 120}, 0xfff6f7f9, "body below the status row"},
                        {{12, bottom - 9}, 0xfff6f7f9, "body by the bottom corner"}};
        all += QList<Look>(looks);
        bool matches = true;
        for (const Look &look : all) {
            const QRgb got = drawn.pixel(look.at);
            if (got != look.colour) {
                // ADD_FAILURE records the mismatch and goes on, so one run lists every wrong part.
                // The returned bool lets the EXPECT_TRUE at the call show which state of the panel
                // was wrong.
                ADD_FAILURE() << look.part << ": " << std::hex << got << " instead of " << look.colour;
                matches = false;
            }
        }
        return matches;
    };
    auto showsCollapsedPanel = [&shows] { return shows({}); };
    auto showsExpandedPanel = [&shows] {
        // x 237 is the middle of the 474 px panel. The band's lines lie at 188 and 287, so the
        // page area starts directly below it at 288.
        return shows({{{237, 188}, 0xffdde2e8, "line above the page band"},
                      {{237, 240}, 0xffffffff, "page band"},
                      {{237, 287}, 0xffdde2e8, "line below the page band"},
                      {{237, 500}, 0xfff6f7f9, "body below the page band"}});
    };
    EXPECT_EQ(panel->size(), QSize(474, 200));
    EXPECT_TRUE(showsCollapsedPanel());
    expand->click();
    EXPECT_TRUE(main->isExpanded());
    EXPECT_EQ(main->height(), 653);
    EXPECT_EQ(panel->size(), QSize(474, 653));
    EXPECT_TRUE(showsExpandedPanel());
    EXPECT_TRUE(expand->styleSheet().contains(QStringLiteral("main_menuUp_Enable.png")));
    // Collapsing must restore the height, the panel's size, the background and the button's
    // picture, so the same checks run again as before the expand.
    expand->click();
    EXPECT_FALSE(main->isExpanded());
    EXPECT_EQ(main->height(), 188);
    EXPECT_EQ(panel->size(), QSize(474, 200));
    EXPECT_TRUE(showsCollapsedPanel());
    EXPECT_TRUE(expand->styleSheet().contains(QStringLiteral("main_menuDown_Enable.png")));
    // An incoming call opens the window on the call page.
    main->slotHasNewIncomingCall();
    EXPECT_TRUE(main->isExpanded());
    EXPECT_EQ(main->getCurFormId(), OvForms::CallModule);
    // Diagnostics from the menu while expanded: the diagnostics page, the selector on settings.
    main->slotDiagnoseForm();
    EXPECT_EQ(main->getCurFormId(), OvForms::Diagnose);
    // The diagnostics page has no button of its own in the bar, so the selector marks the settings
    // button.
    EXPECT_EQ(widget<QLabel>(main, "labelSelector")->pos(), main->selectorPosition(OvFormMain_R19K::ItemSettings));
}

TEST_F(R19KMainWindowTest, WithAnimationsTheWindowGrowsAndShrinksAndTheSelectorGlides)
{
    OvFormMain_R19K *main = window();
    ASSERT_NE(main, nullptr);
    main->show();
    auto *expand = widget<QPushButton>(main, "pushButtonExpand");
    auto *panel = widget<QWidget>(main, "widgetMainWindow");
    expand->click();
    // The expanded look comes at the start, the height with the animation.
    EXPECT_TRUE(main->isExpanded());
    // The panel must have its full height before the window has grown, so that the growing window
    // uncovers a finished background.
    EXPECT_EQ(panel->height(), 653);
    EXPECT_TRUE(waitUntil([&] { return main->height() == 653; }, 3000)) << main->height();
    // Waiting for the animation to be gone, not only for the final height, makes the next click
    // start from rest.
    EXPECT_TRUE(waitUntil([&] { return main->currentAnimation() == nullptr; }, 3000));

    auto *selector = widget<QLabel>(main, "labelSelector");
    widget<QPushButton>(main, "pushButtonSettings")->click();
    // The page changes at once with the click; only the selector takes time to arrive, so only its
    // position is waited for.
    EXPECT_EQ(main->getCurFormId(), OvForms::SettingModule);
    EXPECT_TRUE(waitUntil([&] { return selector->pos() == main->selectorPosition(OvFormMain_R19K::ItemSettings); },
                          3000));
    EXPECT_TRUE(waitUntil([&] { return main->currentAnimation() == nullptr; }, 3000));
    // A second button while the selector still glides: the selector ends under it.
    widget<QPushButton>(main, "pushButtonShortMessage")->click();
    // Clicked without waiting, so the first glide is still under way. The selector must end under
    // this second button and not where the first glide was heading.
    widget<QPushButton>(main, "pushButtonPhonebook")->click();
    EXPECT_EQ(main->getCurFormId(), OvForms::PhonebookModule);
    EXPECT_TRUE(waitUntil([&] { return main->currentAnimation() == nullptr; }, 3000));
    EXPECT_EQ(selector->pos(), main->selectorPosition(OvFormMain_R19K::ItemPhonebook));

    expand->click();
    // isExpanded() changes at the click, before the window has begun to shrink; code that needs
    // the final size has to wait for the height.
    EXPECT_FALSE(main->isExpanded());
    // The collapsed background follows when the window has shrunk.
    EXPECT_TRUE(waitUntil([&] { return main->height() == 188 && panel->height() == 200; }, 3000))
        << main->height() << " " << panel->height();
    main->hide();
}

TEST_F(R19KMainWindowTest, NetworkDisplayFollowsOperatorSpnAirplaneAndLimitedService)
{
    OvFormMain_R19K *main = window();
    ASSERT_NE(main, nullptr);
    auto *operatorLabel = widget<QLabel>(main, "labelOperator");
    auto *signal = widget<QLabel>(main, "labelSignal");
    auto *roam = widget<QLabel>(main, "labelRoamStatus");
    OvServiceNetworkBeanForUiRead *network = OvFormBase::getNetworkReadBean();
    // Operator name and SPN are joined by a line break, even when equal; if one is empty, the
    // other stands alone. Level n shows picture n + 1, so 4 gives main_signal5.png, but "Limited"
    // and "No service" give main_signal1.png at any level listed. Airplane mode overrides service,
    // name and level. Level 9 has no picture. The rows share one window, so each also checks that
    // nothing remains of the row before: the last one must clear the airplane picture and tooltip.
    const struct {
        bool airplane;
        const char *service, *name, *spn, *roaming;
        int level;
        const char *text, *picture, *tooltip;
    } cases[] = {
        {false, "UMTS", "PEM Net", "PEM Telecom", "", 4, "PEM Net\nPEM Telecom", "main_signal5.png", ""},
        {false, "UMTS", "Same", "Same", "", 5, "Same\nSame", "main_signal6.png", ""},
        {false, "UMTS", "", "PEM Telecom", "ROAM_ON", 2, "PEM Telecom", "main_signal3.png", ""},
        {false, "UMTS", "PEM Net", "", "roam_on", 0, "PEM Net", "main_signal1.png", ""},
        {false, "Limited", "PEM Net", "", "", 4, "PEM Net", "main_signal1.png", ""},
        {false, "No service", "PEM Net", "", "", 3, "PEM Net", "main_signal1.png", ""},
        {true, "No service", "PEM Net", "SPN", "", 3, "", "main_AirplaneMode.png", "Airplane mode"},
        // Regression: with the radio off the strip kept the last operator.
        {true, "UMTS", "PEM Net", "", "", 3, "", "main_AirplaneMode.png", "Airplane mode"},
        {false, "UMTS", "", "", "", 9, "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + c.name);
        OvFormBase::getNetCardReadBean()->m_IsAirplaneMode = c.airplane;
        network->m_ServiceName = QString::fromLatin1(c.service);
        network->m_PlmnDisplayName = QString::fromLatin1(c.name);
        network->m_SpnDisplayName = QString::fromLatin1(c.spn);
        network->m_RoamState = QString::fromLatin1(c.roaming);
        network->m_SignalLevel = c.level;
        // The display is refreshed by this signal, so it is sent only after all the fields of the
        // row are in place.
        network->EmitSignalStatusChanged();
        EXPECT_EQ(operatorLabel->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(operatorLabel->isHidden(), QString::fromLatin1(c.text).isEmpty());
        EXPECT_EQ(signal->pixmap().toImage(), picture(QString::fromLatin1(c.picture)));
        EXPECT_EQ(signal->toolTip(), QString::fromLatin1(c.tooltip));
        // The comparison is case-sensitive: "roam_on" counts as not roaming and leaves the label
        // hidden.
        const bool roaming = QLatin1String(c.roaming) == QLatin1String("ROAM_ON");
        EXPECT_EQ(roam->isHidden(), !roaming);
        // When not roaming the label must also have dropped its picture, and the null pixmap
        // converts to a null image equal to QImage().
        EXPECT_EQ(roam->pixmap().toImage(), roaming ? picture(QStringLiteral("icon_R.png")) : QImage());
    }

    // Switching airplane mode on clears the operator at once, before any refresh.
    OvFormBase::getNetCardReadBean()->m_IsAirplaneMode = false;
    network->m_ServiceName = QStringLiteral("UMTS");
    network->m_PlmnDisplayName = QStringLiteral("PEM Net");
    network->m_SignalLevel = 3;
    network->EmitSignalStatusChanged();
    // The operator must be on display first, or finding it empty after the switch would prove
    // nothing.
    ASSERT_EQ(operatorLabel->text(), QStringLiteral("PEM Net"));
    OvFormBase::getNetCardReadBean()->m_IsAirplaneMode = true;
    // Only the switch signal is sent. The network bean still holds "PEM Net" and level 3, so the
    // window must clear the display by itself without waiting for a network update.
    emit OvFormBase::getNetCardReadBean()->signalAirplaneModeSwitched(true);
    EXPECT_TRUE(operatorLabel->text().isEmpty());
    EXPECT_EQ(signal->pixmap().toImage(), picture(QStringLiteral("main_AirplaneMode.png")));
}

} // namespace
