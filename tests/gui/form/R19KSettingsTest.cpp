// The R19K settings page and its alert page offscreen: the tab strip with four and
// five tabs, the page it opens on, the tab pictures; the alert boxes stored at once,
// with the personal switches kept as they show.
#include "EditionTestFixture.h"

#include "OvFormAlertSetting_R19K.h"
#include "OvFormSetting_R19K.h"
#include "OvFunctionConfig.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvServiceUpdateInterface.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

using namespace ovtest;

namespace {

// Checks the settings page and its alert page at three levels: the static functions that name
// pictures and build style sheets, the tab strip of a built page, and the alert boxes against the
// stored configuration. State passes through the configuration: a test writes the switches, has
// the service load them, and only then builds the page. After a click the stored value is read
// back and compared with what the widgets show. The alert fixture extends the settings fixture and
// adds the writing of the alert flags.
template <class W>
W *widget(const QObject *form, const char *name)
{
    auto *found = form->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A missing key comes back as "<absent>", so it cannot pass for "0" or for an empty value. Each
// call makes its own OvFunctionConfig object for the read.
QString config(const char *section, const char *key)
{
    return OvFunctionConfig(QStringLiteral("OvConfig.xml"))
        .ReadConfigItem(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<absent>"));
}

OvServiceSystemSettingInterface *settingService()
{
    return qobject_cast<OvServiceSystemSettingInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}

class R19KSettingsTest : public EditionTest {
protected:
    // The update tab's switch as the update service reads it at start.
    static void showUpdateTab(bool shown)
    {
        setConfig(QStringLiteral("UpdateConfig"), QStringLiteral("DisplayUpdateSettings"), shown ? QStringLiteral("1") : QStringLiteral("0"));
        // Writing the configuration is not enough, because the service has to load the switch
        // again. Call this before the page is built, since the tests expect the number of tabs to
        // be right from the start.
        qobject_cast<OvServiceUpdateInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUpdate))->initUpdateSettings();
    }
    static QString stripStyle(const OvFormBase *page) { return widget<QWidget>(page, "widgetLeftSide")->styleSheet(); }
    static QWidget *form(FormId id) { return registry().GetOvForm(id); }
};

// The first number in a picture's name is the count of tabs and the second the tab's place, from
// 01: the network tab is settab_5_03.png among five and settab_4_03.png among four. The update tab
// has no place in a strip of four, so it gives settab_5_05.png either way.
TEST(R19KSettingsRules, TabPicturesFollowTheNumberOfTabs)
{
    using S = OvFormSetting_R19K;
    const struct {
        S::SettingTab tab;
        const char *five, *four;
    } cases[] = {{S::TabConnection, "settab_5_01.png", "settab_4_01.png"}, {S::TabSecurity, "settab_5_02.png", "settab_4_02.png"},
                 {S::TabNetwork, "settab_5_03.png", "settab_4_03.png"},    {S::TabAlert, "settab_5_04.png", "settab_4_04.png"},
                 {S::TabUpdate, "settab_5_05.png", "settab_5_05.png"}};
    for (const auto &c : cases) {
        EXPECT_EQ(S::tabStripPicture(c.tab, true), QLatin1String(c.five));
        EXPECT_EQ(S::tabStripPicture(c.tab, false), QLatin1String(c.four));
    }
    // The selector names the widget, so the border image stays on the strip; a style without a
    // selector would also apply to the widgets inside it.
    EXPECT_EQ(S::tabStripStyle(QStringLiteral("settab_5_01.png")),
              QStringLiteral("QWidget#widgetLeftSide{border-image:url(Skin/settab_5_01.png);}"));
    // The selected tab's picture ends in "_on.png"; the click test below relies on that ending to
    // tell which button is on.
    EXPECT_EQ(S::tabButtonStyle(S::TabConnection, true),
              QStringLiteral("QPushButton#pushButtonConnectionSettings{background-image:url(Skin/lianjie_on.png);"
                             "background-position:center;background-color:transparent;background-repeat:repeat-n;}"));
    EXPECT_TRUE(S::tabButtonStyle(S::TabUpdate, false).contains(QLatin1String("#pushButtonUpdateSettings{background-image:url(Skin/UpdatesSettings.png)")));
}

// Builds the page with the update tab switched off, then clicks through the other four tabs and
// checks that the page, the strip and the button pictures stay in step.
TEST_F(R19KSettingsTest, FourTabsWithoutTheUpdateTabOpeningOnTheConnectionPage)
{
    showUpdateTab(false);
    auto *page = built<OvFormSetting_R19K>(OvForms::Setting);
    ASSERT_NE(page, nullptr);
    auto *stack = widget<QStackedWidget>(page, "stackedWidgetSettings");
    EXPECT_EQ(stack->count(), 4);
    // indexOf gives -1 for a page that is not in the stack. Together with the count of four, this
    // proves that the stack holds these pages and no others.
    for (FormId id : {OvForms::ConnectSetting, OvForms::SecuritySetting, OvForms::NetworkSetting, OvForms::AlertSetting})
        EXPECT_GE(stack->indexOf(form(id)), 0) << id;
    EXPECT_EQ(stack->currentWidget(), form(OvForms::ConnectSetting));
    EXPECT_EQ(page->currentFormId(), int(OvForms::ConnectSetting));
    auto *update = widget<QPushButton>(page, "pushButtonUpdateSettings");
    // The update button is still part of the form; it is disabled and hidden, not removed.
    EXPECT_FALSE(update->isEnabled());
    EXPECT_TRUE(update->isHidden());
    EXPECT_TRUE(stripStyle(page).contains(QLatin1String("settab_4_01.png")));

    // A click switches the page, the strip and the buttons' pictures together.
    const struct {
        const char *button;
        FormId page;
        const char *strip;
    } clicks[] = {{"pushButtonNetworkSettings", OvForms::NetworkSetting, "settab_4_03.png"},
                  {"pushButtonAlertSettings", OvForms::AlertSetting, "settab_4_04.png"},
                  {"pushButtonSecuritySettings", OvForms::SecuritySetting, "settab_4_02.png"},
                  {"pushButtonConnectionSettings", OvForms::ConnectSetting, "settab_4_01.png"}};
    // The connection tab is clicked last. The page opens on it, so a first click there would pass
    // without any change taking place.
    for (const auto &c : clicks) {
        widget<QPushButton>(page, c.button)->click();
        EXPECT_EQ(stack->currentWidget(), form(c.page)) << c.button;
        EXPECT_TRUE(stripStyle(page).contains(QLatin1String(c.strip))) << c.button;
        // Going through the tab buttons after each click also proves that the one selected before
        // has lost its "_on.png" picture.
        for (int tab = 0; tab < OvFormSetting_R19K::TabCount; ++tab) {
            const char *name = OvFormSetting_R19K::tabButtonName(OvFormSetting_R19K::SettingTab(tab));
            const bool on = widget<QPushButton>(page, name)->styleSheet().contains(QLatin1String("_on.png"));
            // The two names come from different places, so their characters are compared and not
            // their pointers.
            EXPECT_EQ(on, qstrcmp(name, c.button) == 0) << c.button << " / " << name;
        }
    }

    // The tabs show pictures only, the names are tool tips, also after translating again.
    page->translateFormCtrl();
    auto *network = widget<QPushButton>(page, "pushButtonNetworkSettings");
    EXPECT_TRUE(network->text().isEmpty());
    EXPECT_EQ(network->toolTip(), QStringLiteral("Network"));
}

// With the update tab shown, the same opening tab takes its picture from the series for five tabs,
// and the update button is enabled and visible.
TEST_F(R19KSettingsTest, FiveTabsWithTheUpdateTab)
{
    showUpdateTab(true);
    auto *page = built<OvFormSetting_R19K>(OvForms::Setting);
    ASSERT_NE(page, nullptr);
    auto *stack = widget<QStackedWidget>(page, "stackedWidgetSettings");
    EXPECT_EQ(stack->count(), 5);
    EXPECT_GE(stack->indexOf(form(OvForms::UpdateSetting)), 0);
    // The registry returns the form through a base pointer, so the meta object is asked for the
    // real class. This proves that the edition's own update page was made.
    EXPECT_STREQ(form(OvForms::UpdateSetting)->metaObject()->className(), "OvFormUpdateSetting_R19K");
    EXPECT_TRUE(stripStyle(page).contains(QLatin1String("settab_5_01.png")));
    auto *update = widget<QPushButton>(page, "pushButtonUpdateSettings");
    EXPECT_TRUE(update->isEnabled());
    EXPECT_FALSE(update->isHidden());
    EXPECT_TRUE(update->text().isEmpty());
    EXPECT_EQ(update->toolTip(), QStringLiteral("Updates"));

    update->click();
    EXPECT_EQ(stack->currentWidget(), form(OvForms::UpdateSetting));
    EXPECT_TRUE(stripStyle(page).contains(QLatin1String("settab_5_05.png")));
    widget<QPushButton>(page, "pushButtonAlertSettings")->click();
    EXPECT_TRUE(stripStyle(page).contains(QLatin1String("settab_5_04.png")));
    // Opening the APN settings from elsewhere goes through the connection tab.
    QCoreApplication::sendEvent(page, new QEvent(QEvent::Type(1967)));
    // sendEvent delivers before it returns, so the result can be checked at once. The alert tab
    // was current until then, so both the page and the strip had to change.
    EXPECT_EQ(stack->currentWidget(), form(OvForms::ConnectSetting));
    EXPECT_TRUE(stripStyle(page).contains(QLatin1String("settab_5_01.png")));
}

// ---------------------------------------------------------------- alerts

class R19KAlertTest : public R19KSettingsTest {
protected:
    // The flags are the texts "0" and "1". The mute flags run opposite to the boxes: isSmsMute "1"
    // shows as an unchecked SMS box. The service loads the flags at the end, so a page built
    // afterwards shows them. The connect flag is not written here.
    static void storeFlags(const char *smsMute, const char *callMute, const char *personalSms, const char *personalCall)
    {
        setConfig(QStringLiteral("AlertConfig"), QStringLiteral("isSmsMute"), QLatin1String(smsMute));
        setConfig(QStringLiteral("AlertConfig"), QStringLiteral("isCallMute"), QLatin1String(callMute));
        setConfig(QStringLiteral("AlertConfig"), QStringLiteral("isPersonalSmsAlert"), QLatin1String(personalSms));
        setConfig(QStringLiteral("AlertConfig"), QStringLiteral("isPersonalCallAlert"), QLatin1String(personalCall));
        settingService()->initAlertSettings();
    }
};

TEST_F(R19KAlertTest, OpeningShowsTheStoredSwitchesAndKeepsThePersonalFlags)
{
    // A fault this page had: opening re-stored every kind whose box changed state,
    // with personal = false, so the personal flags fell to "0" untouched.
    storeFlags("1", "0", "1", "1");
    auto *page = built<OvFormAlertSetting_R19K>(OvForms::AlertSetting);
    ASSERT_NE(page, nullptr);
    // SMS is stored as muted, so its box is unchecked and its two buttons are off. Calls are not
    // muted, so that box is checked and its button is on.
    EXPECT_FALSE(widget<QCheckBox>(page, "checkBoxSMSalert")->isChecked());
    EXPECT_FALSE(widget<QPushButton>(page, "pushButtonSMSalert")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>(page, "pushButtonListenSms")->isEnabled());
    EXPECT_TRUE(widget<QCheckBox>(page, "checkBoxCallAlert")->isChecked());
    EXPECT_TRUE(widget<QCheckBox>(page, "checkBoxConnectalert")->isChecked());
    EXPECT_TRUE(widget<QPushButton>(page, "pushButtonCallalert")->isEnabled());
    // Filling the boxes while the page opens must not store anything, so these three still hold
    // the "1" written above.
    for (const char *key : {"isPersonalSmsAlert", "isPersonalCallAlert", "isSmsMute"})
        EXPECT_EQ(config("AlertConfig", key), "1") << key;
    EXPECT_EQ(config("AlertConfig", "isConnectMute"), "0");
}

// Works on one page from start to end, so each step begins with the boxes and flags the step
// before it left behind.
TEST_F(R19KAlertTest, EachBoxIsStoredAtOnceWithThePersonalSwitchAsItShows)
{
    storeFlags("1", "0", "1", "0");
    auto *page = built<OvFormAlertSetting_R19K>(OvForms::AlertSetting);
    ASSERT_NE(page, nullptr);
    // The box starts unchecked because isSmsMute is "1"; the click checks it, which stores "0".
    // The personal SMS flag must still read "1" afterwards, as its own box shows it.
    widget<QCheckBox>(page, "checkBoxSMSalert")->click();
    EXPECT_EQ(config("AlertConfig", "isSmsMute"), "0");
    EXPECT_EQ(config("AlertConfig", "isPersonalSmsAlert"), "1");
    EXPECT_TRUE(widget<QPushButton>(page, "pushButtonSMSalert")->isEnabled());

    // Unchecking the call box writes its mute flag and the file it shows.
    const QString callFile = path(QStringLiteral("Sound/ring.wav"));
    // The path has to be in the line edit before the click, because the click on the box is what
    // stores it as DefaultCallAlert.
    widget<QLineEdit>(page, "lineEditCallalert")->setText(callFile);
    widget<QCheckBox>(page, "checkBoxCallAlert")->click();
    EXPECT_EQ(config("AlertConfig", "isCallMute"), "1");
    EXPECT_EQ(config("AlertConfig", "DefaultCallAlert"), callFile);
    EXPECT_EQ(config("AlertConfig", "isPersonalCallAlert"), "0");
    // With calls muted, the button that belongs to the box goes off as well.
    EXPECT_FALSE(widget<QPushButton>(page, "pushButtonListenCall")->isEnabled());

    // A personal switch is stored at once too, with the on/off boxes as they show.
    widget<QCheckBox>(page, "checkBoxPersonalCallAlert")->click();
    EXPECT_EQ(config("AlertConfig", "isPersonalCallAlert"), "1");
    // The personal switch and the mute flag are independent: turning the personal call sound on
    // leaves calls muted, and the SMS flag stays at the "0" stored by the first click.
    EXPECT_EQ(config("AlertConfig", "isCallMute"), "1");
    EXPECT_EQ(config("AlertConfig", "isSmsMute"), "0");
    EXPECT_EQ(config("AlertConfig", "isConnectMute"), "0");

    // A factory reset's flags show again in the boxes.
    storeFlags("0", "0", "0", "0");
    // The flags were rewritten without the page taking part, so its boxes still show the old state
    // until this signal makes it read them again. The signal is emitted by hand in place of a real
    // reset.
    emit static_cast<OvServiceSystemSettingBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSystemSetting))
        ->signalResetFactoryDefaultSettings();
    // The call box was unchecked and the personal one checked before the signal, so both checks
    // see a real change.
    EXPECT_TRUE(widget<QCheckBox>(page, "checkBoxCallAlert")->isChecked());
    EXPECT_FALSE(widget<QCheckBox>(page, "checkBoxPersonalCallAlert")->isChecked());
    EXPECT_EQ(config("AlertConfig", "isCallMute"), "0");
}

} // namespace
