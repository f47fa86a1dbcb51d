// The SMS web window of the shipped program in a network namespace of its own,
// connected: a message with a "//http" link from the operator's service number opens
// the window on that page of a local https server (its certificate made here and
// trusted only through the NSS database in the program's own HOME); the same message
// from another number opens nothing; a server whose certificate nobody trusts never
// gets a request and the window shows none of its content.
#include "PemdashSession.h"
#include "SmsE2ESupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Free in the test's own namespace: the trusted server and the untrusted one.
constexpr int kSmsWebTrustedPort = 8443;
constexpr int kSmsWebUntrustedPort = 8444;

bool smsWebServerUp(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    const bool up = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return up;
}

// Runs a program to its end; its exit code (-1 when it could not run or hung).
int runToEnd(const std::vector<std::string> &argv)
{
    pemtest::ChildProcess child;
    std::string error;
    if (!child.spawn(argv, {}, -1, -1, &error))
        return -1;
    return child.wait(60s);
}

// A self-made certificate for 127.0.0.1 and its key in the folder.
bool makeCertificate(const fs::path &folder)
{
    return runToEnd({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                     "-nodes", "-keyout", (folder / "key.pem").string(), "-out", (folder / "cert.pem").string(),
                     "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}) == 0;
}

// The user's own certificate store (what the browser engine reads) trusting the
// certificate as an authority.
bool trustInHome(const fs::path &home, const fs::path &certificate)
{
    const fs::path nssdb = home / ".pki/nssdb";
    fs::create_directories(nssdb);
    const std::string db = "sql:" + nssdb.string();
    return runToEnd({"/usr/bin/certutil", "-N", "-d", db, "--empty-password"}) == 0 &&
           runToEnd({"/usr/bin/certutil", "-A", "-d", db, "-n", "pemdash-e2e", "-t", "C,,", "-i",
                     certificate.string()}) == 0;
}

void writeSmsWebFile(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::trunc) << text;
}

bool serve(pemtest::ChildProcess &server, const fs::path &folder, int port)
{
    writeSmsWebFile(folder / "docroot/usage.html",
                    "<html><head><title>Usage " + std::to_string(port) +
                        "</title></head><body><p>You used 1.2 GB of 5 GB.</p></body></html>\n");
    std::string error;
    return server.spawn({"/usr/bin/python3", PEM_WEB_CONTENT_SERVER, (folder / "docroot").string(),
                         (folder / "cert.pem").string(), (folder / "key.pem").string(),
                         (folder / "requests.log").string(), std::to_string(port)},
                        {}, -1, -1, &error);
}

std::string link(int port) { return "https://127.0.0.1:" + std::to_string(port) + "/usage.html"; }

TEST(QuentaSmsWebE2E, AnOperatorLinkOpensTheWindowOnItsHttpsPageAndNothingElseDoes)
{
    pemtest::TempRoot scratch;
    const fs::path trusted = fs::path(scratch.path()) / "trusted";
    const fs::path untrusted = fs::path(scratch.path()) / "untrusted";
    const fs::path home = fs::path(scratch.path()) / "home";
    for (const fs::path &folder : {trusted, untrusted})
        fs::create_directories(folder);
    ASSERT_TRUE(makeCertificate(trusted));
    ASSERT_TRUE(makeCertificate(untrusted));
    ASSERT_TRUE(trustInHome(home, trusted / "cert.pem"));

    pemtest::SessionOptions options;
    options.program = "pemdash";
    options.ownNetworkNamespace = true;
    options.programEnv = {"HOME=" + home.string()};
    pemtest::PemdashSession session(options);
    if (!session.Start()) {
        if (session.NetworkNamespaceRefused())
            GTEST_SKIP() << session.Error();
        FAIL() << session.Error();
    }
    pemtest::PemdashSession &s = session;
    // The servers, in the test's namespace now.
    pemtest::ChildProcess trustedServer, untrustedServer;
    ASSERT_TRUE(serve(trustedServer, trusted, kSmsWebTrustedPort));
    ASSERT_TRUE(serve(untrustedServer, untrusted, kSmsWebUntrustedPort));
    ASSERT_TRUE(s.WaitFor([] { return smsWebServerUp(kSmsWebTrustedPort) && smsWebServerUp(kSmsWebUntrustedPort); }, 20s));

    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonConnect", "enabled") == "true"; }, 60s));
    ASSERT_TRUE(s.Click("pushButtonConnect"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("pushButtonConnect") == "Disconnect"; }, 60s)) << s.Text("pushButtonConnect");

    // Another number's link: no window, no request.
    const std::string text = "Your usage: //" + link(kSmsWebTrustedPort) + " thanks";
    EXPECT_EQ(s.Sim("sms " + pemtest::smsDeliverPdu("+4915199999", text)), "ok");
    // Read by the program (the message's read command), then a moment for a window.
    ASSERT_TRUE(s.WaitFor([&] { return s.Sim("commands").find("AT+CMGR=") != std::string::npos; }, 30s))
        << s.Sim("commands");
    std::this_thread::sleep_for(2s);
    EXPECT_FALSE(s.Visible("MiniSmsWeb"));
    EXPECT_EQ(pemtest::ReadTextFile((trusted / "requests.log").string()), "");

    // The service number's link: the window shows the page.
    EXPECT_EQ(s.Sim("sms " + pemtest::smsDeliverPdu("121", text)), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MiniSmsWeb"); }, 30s));
    EXPECT_TRUE(s.WaitFor([&] { return s.WebRun("smsweb", "document.title + ' ' + document.body.innerText", 2s) ==
                                       "\"Usage 8443 You used 1.2 GB of 5 GB.\""; },
                          30s))
        << s.WebRun("smsweb", "document.title + ' ' + document.body.innerText", 2s);
    EXPECT_EQ(s.WebUrl("smsweb"), link(kSmsWebTrustedPort));
    // The page first (the engine may ask for the site's icon after it).
    EXPECT_EQ(pemtest::ReadTextFile((trusted / "requests.log").string()).rfind("/usage.html\n", 0), 0u);
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(s.Screenshot("sms-web-page").empty());

    // A certificate nobody trusts: refused before any request, nothing of it shown.
    EXPECT_EQ(s.Sim("sms " + pemtest::smsDeliverPdu("121", "Usage //" + link(kSmsWebUntrustedPort))), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.WebUrl("smsweb") == link(kSmsWebUntrustedPort); }, 30s)) << s.WebUrl("smsweb");
    std::this_thread::sleep_for(3s);
    const std::string shown = s.WebRun("smsweb", "document.title + ' ' + document.body.innerText", 5s);
    EXPECT_EQ(shown.find("Usage"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("You used"), std::string::npos) << shown;
    EXPECT_EQ(pemtest::ReadTextFile((untrusted / "requests.log").string()), "");
    EXPECT_FALSE(s.Screenshot("sms-web-untrusted").empty());
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace
