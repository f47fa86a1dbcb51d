/*
 * Checks that OvNotificationService loads an optional library from the program folder, forwards
 * calls to it, and does nothing when it is absent or refused. Each test makes its own app folder;
 * install() copies the stub library into it, and this must happen before the service is
 * constructed. The stub's recorded values are then read back through QLibrary.
 */
#include "OvNotificationService.h"
#include "TempRoot.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Counts calls across the whole run, as no test resets it.
int g_CallbackCalls = 0;
void onMessage(const char *, const void *, int) { ++g_CallbackCalls; }

class NotificationServiceTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        folder = QString::fromStdString(root.file("app"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // The mode that mkpath leaves depends on the umask, so it is set outright.
        setMode(folder, 0755);
    }
    static void setMode(const QString &path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }
    QString install()
    {
        const QString target = folder + "/NMService";
        EXPECT_TRUE(QFile::copy(QStringLiteral(PEM_NMSERVICE_STUB), target));
        setMode(target, 0755);
        return target;
    }
    QString folder;
};

TEST_F(NotificationServiceTest, WithoutTheLibraryCallsDoNothing)
{
    OvNotificationService service(folder);
    EXPECT_FALSE(service.isStarted());
    service.registerMessage("x");
    service.registerMessageCallback(&onMessage);
    service.sendMessage("x", "y", 1);
    EXPECT_EQ(g_CallbackCalls, 0);
}

TEST_F(NotificationServiceTest, ForwardsToTheLibraryOfTheProgramFolder)
{
    const QString library = install();
    OvNotificationService service(folder);
    ASSERT_TRUE(service.isStarted());
    service.registerMessage("battery");
    service.registerMessageCallback(&onMessage);
    service.sendMessage("battery", "low", 3);

    // Opening the same file again gives the library already loaded in this process, so its
    // recorded strings are those the service left there.
    QLibrary stub(library);
    auto registered = reinterpret_cast<const char *(*)()>(stub.resolve("StubRegistered"));
    auto sent = reinterpret_cast<const char *(*)()>(stub.resolve("StubSent"));
    ASSERT_TRUE(registered && sent);
    EXPECT_STREQ(registered(), "battery");
    EXPECT_STREQ(sent(), "battery:low");
    EXPECT_EQ(g_CallbackCalls, 1);
}

TEST_F(NotificationServiceTest, WritableByOthersIsNotLoaded)
{
    const QString library = install();
    // Mode 0775 lets the group write, which is enough for a refusal.
    setMode(library, 0775);
    EXPECT_FALSE(OvNotificationService::isTrustedLibraryFile(library));
    EXPECT_FALSE(OvNotificationService(folder).isStarted());

    // The file's own mode is restored first, so that the folder's 0777 alone causes the next
    // refusal.
    setMode(library, 0755);
    setMode(folder, 0777);
    EXPECT_FALSE(OvNotificationService::isTrustedLibraryFile(library));
    setMode(folder, 0755);
    EXPECT_TRUE(OvNotificationService::isTrustedLibraryFile(library));
}

} // namespace
