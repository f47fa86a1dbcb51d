// The Quenta SMS page and compose form offscreen against the real SMS service and the
// simulated modem: the usage query goes out as a message, and an operator's link opens
// the SMS web window only when one of the configured service numbers sent it.
#include "SmsFormsSimFixture.h"

#include "OvFormNewSms_Quenta.h"
#include "OvFormSmsWeb_Quenta.h"
#include "OvFormSms_Quenta.h"

#include <QSignalSpy>

namespace {

using namespace ovtest;

class QuentaSmsTest : public EditionSmsFormsTest {
protected:
    static OvFormSmsWeb_Quenta *webWindow()
    {
        return qobject_cast<OvFormSmsWeb_Quenta *>(GetFormManager()->GetCachedForm(OvForms::SmsWeb));
    }
    static bool webShown() { return webWindow() && !webWindow()->isHidden(); }
    // A message arrives and its new-message alert has run.
    void deliver(const QString &from, const QString &text)
    {
        QSignalSpy alert(bean(), &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMSAlert);
        arrive(deliverPdus(from, text).first());
        ASSERT_TRUE(WaitUntil([&] { return alert.size() > 0; }, 20000));
        QTest::qWait(20);
    }
};

TEST_F(QuentaSmsTest, UsageQueryIsSentAsAMessageAndShowsItsConversation)
{
    startWithPages();
    auto *quenta = qobject_cast<OvFormNewSms_Quenta *>(compose());
    ASSERT_NE(quenta, nullptr);
    ASSERT_NE(qobject_cast<OvFormSms_Quenta *>(page()), nullptr);
    quenta->sendCustomSmsFromUssdModule();
    EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsChatSession);
    ASSERT_TRUE(WaitUntil([&] { return sentSubmits().size() == 1; }, 30000));
    EXPECT_EQ(sentSubmits()[0].number, QStringLiteral("121"));
    EXPECT_EQ(sentSubmits()[0].text, QStringLiteral("3GUSE"));
}

// Any sender can write "//http": only the configured service numbers open the window.
TEST_F(QuentaSmsTest, OperatorLinksOpenTheWebWindowOnlyFromListedSenders)
{
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("SmsWebSenders"), QStringLiteral("121"));
    startWithPages();
    deliver(QStringLiteral("+4915199999"), QStringLiteral("Offer //https://127.0.0.1:8443/x click"));
    EXPECT_FALSE(webShown()) << "another sender opens nothing";
    deliver(QStringLiteral("121"), QStringLiteral("no link here https://127.0.0.1:8443/x"));
    EXPECT_FALSE(webShown()) << "a link without the mark opens nothing";
    deliver(QStringLiteral("121"), QStringLiteral("Usage //https://127.0.0.1:8443/x more"));
    ASSERT_TRUE(WaitUntil([] { return webShown(); }));
    // Without a data connection the window shows, but the link is not loaded.
    EXPECT_EQ(webWindow()->lastRequestedUrl(), QString());
    webWindow()->hide();

    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("SmsWebSenders"), QString());
    deliver(QStringLiteral("121"), QStringLiteral("Usage //https://127.0.0.1:8443/x more"));
    EXPECT_FALSE(webShown()) << "no senders configured: no window";
}

} // namespace
