// The page switcher: plain pages, pages on a back widget with and without the slide.
#include "FormTestFixture.h"

#include "OvStackedWidget.h"

#include <QStackedWidget>

using namespace ovtest;

namespace {

class StackedWidgetTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        stack.resize(640, 420);
        stack.show();
    }
    void slideOn()
    {
        setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableAnimation"), QStringLiteral("1"));
        setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableFormSwitchAnimation"), QStringLiteral("1"));
    }
    static OvFormBase *page(FormId id) { return OvTopFormManager::GetInstance()->GetOvForm(id); }
    // The switcher on a back widget over the stack, with the pages of the ids.
    void onBackWidget(OvStackedWidget &switcher, std::initializer_list<FormId> ids)
    {
        switcher.setBackWidget(&stack, true);
        for (FormId id : ids)
            switcher.addWidgetToBack(id);
    }

    QStackedWidget stack;
};

TEST_F(StackedWidgetTest, PlainPagesOnlySelectTheStackPage)
{
    slideOn();
    OvStackedWidget switcher(OvForms::Connect);
    switcher.setBackWidget(&stack, false);
    EXPECT_EQ(switcher.backWidget(), nullptr);
    for (FormId id : {OvForms::Connect, OvForms::Sms, OvForms::PhoneBook})
        switcher.addWidgetToBack(id);
    EXPECT_EQ(stack.count(), 3);

    switcher.setCurrentWidgetToBack(OvForms::Sms, true);
    EXPECT_EQ(stack.currentWidget(), page(OvForms::Sms));
    EXPECT_FALSE(switcher.getIsSwitching());
    EXPECT_EQ(switcher.currentFormId(), OvForms::Sms);
    EXPECT_EQ(switcher.preFormId(), OvForms::Connect);
}

TEST_F(StackedWidgetTest, BackWidgetWithoutSlideSwitchesAtOnce)
{
    OvStackedWidget switcher(OvForms::Connect);
    switcher.setBackWidget(&stack, true);
    ASSERT_NE(switcher.backWidget(), nullptr);
    EXPECT_EQ(stack.count(), 1);
    for (FormId id : {OvForms::Connect, OvForms::Sms})
        switcher.addWidgetToBack(id);
    EXPECT_TRUE(page(OvForms::Connect)->isVisible());
    EXPECT_FALSE(page(OvForms::Sms)->isVisible());
    EXPECT_EQ(page(OvForms::Sms)->geometry(), QRect(0, 0, 640, 420));

    switcher.setCurrentWidgetToBack(OvForms::Sms, true);
    EXPECT_FALSE(switcher.getIsSwitching());
    EXPECT_FALSE(page(OvForms::Connect)->isVisible());
    EXPECT_TRUE(page(OvForms::Sms)->isVisible());

    // The pages follow the page area's size.
    stack.resize(700, 500);
    EXPECT_EQ(page(OvForms::Sms)->geometry(), QRect(0, 0, 700, 500));
    EXPECT_EQ(page(OvForms::Connect)->size(), QSize(700, 500));
}

// A switch asked while a slide runs ends that slide where it would end and starts its
// own: the page asked for is the one left in sight, never two.
TEST_F(StackedWidgetTest, SwitchDuringASlideLeavesOnlyThePageAskedFor)
{
    slideOn();
    OvStackedWidget switcher(OvForms::Connect);
    onBackWidget(switcher, {OvForms::Connect, OvForms::Sms, OvForms::PhoneBook});

    switcher.setCurrentWidgetToBack(OvForms::Sms, true);
    ASSERT_TRUE(switcher.getIsSwitching());
    switcher.setCurrentWidgetToBack(OvForms::PhoneBook, true);
    EXPECT_FALSE(page(OvForms::Connect)->isVisible());
    EXPECT_TRUE(switcher.getIsSwitching());
    ASSERT_TRUE(waitUntil([&] { return !switcher.getIsSwitching(); }, 2000));
    // The late end of the first slide changes nothing.
    QTest::qWait(50);
    EXPECT_EQ(switcher.currentFormId(), OvForms::PhoneBook);
    EXPECT_FALSE(page(OvForms::Connect)->isVisible());
    EXPECT_FALSE(page(OvForms::Sms)->isVisible());
    EXPECT_TRUE(page(OvForms::PhoneBook)->isVisible());
    EXPECT_EQ(page(OvForms::PhoneBook)->pos(), QPoint(0, 0));
}

TEST_F(StackedWidgetTest, BackWidgetSlidesTheNewPageInFromTheRight)
{
    slideOn();
    OvStackedWidget switcher(OvForms::Connect);
    onBackWidget(switcher, {OvForms::Connect, OvForms::Sms, OvForms::PhoneBook});

    switcher.setCurrentWidgetToBack(OvForms::Sms, true);
    EXPECT_TRUE(switcher.getIsSwitching());
    EXPECT_TRUE(page(OvForms::Connect)->isVisible());
    EXPECT_TRUE(page(OvForms::Sms)->isVisible());
    // Midway (when this machine catches the slide running) the pages sit side by side.
    waitUntil([&] { return page(OvForms::Sms)->x() < 640 || !switcher.getIsSwitching(); });
    if (switcher.getIsSwitching() && page(OvForms::Sms)->x() > 0) {
        EXPECT_EQ(page(OvForms::Connect)->x(), page(OvForms::Sms)->x() - 640);
    }

    ASSERT_TRUE(waitUntil([&] { return !switcher.getIsSwitching(); }, 2000));
    EXPECT_FALSE(page(OvForms::Connect)->isVisible());
    EXPECT_TRUE(page(OvForms::Sms)->isVisible());
    EXPECT_EQ(page(OvForms::Sms)->pos(), QPoint(0, 0));

    // Back to the right: the new page comes from the left.
    switcher.setCurrentWidgetToBack(OvForms::PhoneBook, false);
    EXPECT_TRUE(switcher.getIsSwitching());
    waitUntil([&] { return page(OvForms::PhoneBook)->x() > -640 || !switcher.getIsSwitching(); });
    if (switcher.getIsSwitching() && page(OvForms::PhoneBook)->x() < 0) {
        EXPECT_EQ(page(OvForms::Sms)->x(), page(OvForms::PhoneBook)->x() + 640);
    }
    ASSERT_TRUE(waitUntil([&] { return !switcher.getIsSwitching(); }, 2000));
    EXPECT_FALSE(page(OvForms::Sms)->isVisible());

    // The page already shown: no slide.
    switcher.setCurrentWidgetToBack(OvForms::PhoneBook, true);
    EXPECT_FALSE(switcher.getIsSwitching());
    EXPECT_TRUE(page(OvForms::PhoneBook)->isVisible());
}

} // namespace
