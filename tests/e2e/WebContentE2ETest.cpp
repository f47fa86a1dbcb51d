// The shipped program refreshes the operator web content in a network namespace of its
// own: a local https server on 127.0.0.1 there (Python's http.server over TLS with a
// certificate made for the test) serves a home page with images and a style sheet and
// the side and mini pages with their images; ten seconds into the connection the three
// runs, the install and the reload happen once.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Free in a namespace of the test's own.
constexpr int kPort = 8443;

std::string readAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool serverUp()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kPort);
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    const bool up = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return up;
}

// The shipped Quenta configuration pointed at the local server and an offline folder.
std::string configuration(const std::string &caFile)
{
    std::string xml = readAll(fs::path(PEM_SOURCE_DIR) / "Develop/Resources/Editions/Quenta/OvConfig.xml");
    const std::string host = "127.0.0.1:" + std::to_string(kPort);
    const std::vector<std::pair<std::string, std::string>> keys{
        {"NeedUpdateHtml", "1"},
        {"WebContentHost", host},
        {"WebContentCaFile", caFile},
        {"HomeOnlineUrl", "https://" + host + "/Custom-HTML%20Pages/HTML%20pages/Home%20screen.html"},
        {"MainSideAdOnlineUrl", "https://" + host + "/ads/side/getHtmlAd"},
        {"MiniMainOnlineUrl", "https://" + host + "/ads/mini/getHtmlAd"},
    };
    for (const auto &[key, value] : keys) {
        const std::string line = "<config id=\"" + key + "\" value=\"" + value + "\"/>";
        const auto at = xml.find("<config id=\"" + key + "\"");
        if (at == std::string::npos)
            xml.insert(xml.find("</PublicConfig>"), "    " + line + "\n  ");
        else
            xml.replace(at, xml.find("/>", at) + 2 - at, line);
    }
    return xml;
}

// Pictures of the program's own skin stand for the operator's images.
std::string skinPicture(const char *name)
{
    return readAll(fs::path(PEM_SOURCE_DIR) / "Develop/Resources/Skin" / name);
}

void putServerContent(const fs::path &root)
{
    const fs::path home = root / "Custom-HTML Pages/HTML pages";
    writeFile(home / "Home screen.html",
              "<html><head><link href=\"css/fresh.css\" rel=\"stylesheet\"><title>Fresh</title></head>\n"
              "<body><h1>Fresh operator news</h1>\n<img src=\"images/news.png\">\n</body></html>\n");
    writeFile(home / "news.png", skinPicture("callRecordAll.png"));
    writeFile(home / "fresh.css", "body{background:#e8f5e9;font-family:sans-serif}\n");
    for (const char *kind : {"side", "mini"}) {
        writeFile(root / "ads" / kind / "getHtmlAd",
                  std::string("<a href=\"https://ads.example/") + kind + "\"><img src=\"https://127.0.0.1:" +
                      std::to_string(kPort) + "/ads/" + kind + "/getAd\"/></a>\n");
        writeFile(root / "ads" / kind / "getAd", skinPicture("callRecordMissed.png"));
    }
}

// An offline advertisement page with its slot: the linked image the install replaces.
std::string adPage(const char *title)
{
    return std::string("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + title +
           "</title></head>\n<body>\n<a href=\"https://ads.example/old\"><img src=\"res/old.png\"/></a>\n"
           "</body></html>\n";
}

// Loads the picture of an own file and one outside the page's folder in the view;
// "<own width>,<outside width>" with -1 for a picture that did not load.
std::string probePictures(pemtest::PemdashSession &s, const std::string &view, const std::string &own)
{
    s.WebRun(view, "window.__probe = {}; [['own', '" + own + "'], ['outside', '../../Skin/callRecordAll.png']]"
                   ".forEach(function (p) { var i = new Image(); i.onload = function () { window.__probe[p[0]] = "
                   "i.naturalWidth; }; i.onerror = function () { window.__probe[p[0]] = -1; }; i.src = p[1]; }); 1");
    std::string result;
    s.WaitFor(
        [&] {
            result = s.WebRun(view, "('own' in window.__probe && 'outside' in window.__probe) ? "
                                    "window.__probe.own + ',' + window.__probe.outside : 'wait'",
                              2s);
            return result.find("wait") == std::string::npos && !result.empty();
        },
        20s);
    return result;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

TEST(WebContentE2E, TenSecondsIntoAConnectionTheContentIsFetchedInstalledAndShownOnce)
{
    pemtest::TempRoot serverRoot;
    const fs::path serverDir = serverRoot.path();
    const std::string caFile = (serverDir / "cert.pem").string();

    pemtest::SessionOptions options;
    options.program = "pemdash";
    options.ownNetworkNamespace = true;
    options.programFiles = {
        {"Config/OvConfig.xml", configuration(caFile)},
        {"Data/Offline/side.html", adPage("Offers")},
        {"Data/Offline/mini.html", adPage("Mini")},
        {"Data/Offline/res/old.png", skinPicture("callRecordDialed.png")},
    };
    pemtest::PemdashSession session(options);
    if (!session.Start()) {
        if (session.NetworkNamespaceRefused())
            GTEST_SKIP() << session.Error();
        FAIL() << session.Error();
    }
    pemtest::PemdashSession &s = session;

    // The server, in the test's namespace now, with a certificate made for it.
    pemtest::ChildProcess openssl;
    std::string error;
    ASSERT_TRUE(openssl.spawn({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                               "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", (serverDir / "key.pem").string(),
                               "-out", caFile, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                               "subjectAltName=IP:127.0.0.1"},
                              {}, -1, -1, &error))
        << error;
    ASSERT_EQ(openssl.wait(30s), 0);
    putServerContent(serverDir / "docroot");
    pemtest::ChildProcess server;
    ASSERT_TRUE(server.spawn({"/usr/bin/python3", PEM_WEB_CONTENT_SERVER, (serverDir / "docroot").string(), caFile,
                              (serverDir / "key.pem").string(), (serverDir / "requests.log").string(),
                              std::to_string(kPort)},
                             {}, -1, -1, &error))
        << error;
    ASSERT_TRUE(s.WaitFor(serverUp, 20s));

    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonConnect", "enabled") == "true"; }, 60s))
        << s.Text("pushButtonConnect");
    ASSERT_TRUE(s.Click("pushButtonConnect"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("pushButtonConnect") == "Disconnect"; }, 60s))
        << s.Text("pushButtonConnect");
    ASSERT_TRUE(s.Click("pushButtonQuentaHome"));
    ASSERT_TRUE(s.WaitFor([&] { return s.WebRun("home", "document.readyState + ' ' + document.title", 2s) ==
                                       "\"complete Home\""; },
                          60s));
    // A moment for the first paint of the offline page.
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(s.Screenshot("before-refresh").empty());
    // Nothing before the tenth second.
    EXPECT_TRUE(readAll(serverDir / "requests.log").empty());

    const fs::path offline = fs::path(s.ProgramDir()) / "Data/Offline";
    // The mini page is the last the install writes.
    ASSERT_TRUE(s.WaitFor([&] { return readAll(offline / "mini.html").find("ads.example/mini") != std::string::npos; },
                          40s))
        << readAll(serverDir / "requests.log");
    EXPECT_EQ(readAll(offline / "home.html"),
              "<html><head><link href=\"css/fresh.css\" rel=\"stylesheet\"><title>Fresh</title></head>\n"
              "<body><h1>Fresh operator news</h1>\n<img src=\"res/news.png\">\n</body></html>\n");
    EXPECT_TRUE(fs::exists(offline / "res/news.png"));
    EXPECT_TRUE(fs::exists(offline / "css/fresh.css"));
    EXPECT_TRUE(fs::exists(offline / "res/190x240"));
    EXPECT_TRUE(fs::exists(offline / "res/200x172"));
    const auto installedAd = [](const char *title, const std::string &anchor) {
        std::string page = adPage(title);
        const std::string old = "<a href=\"https://ads.example/old\"><img src=\"res/old.png\"/></a>";
        return page.replace(page.find(old), old.size(), anchor);
    };
    EXPECT_EQ(readAll(offline / "side.html"),
              installedAd("Offers", "<a href=\"https://ads.example/side\"><img src=\"res/190x240\"/></a>"));
    EXPECT_EQ(readAll(offline / "mini.html"),
              installedAd("Mini", "<a href=\"https://ads.example/mini\"><img src=\"res/200x172\"/></a>"));
    // The views reloaded: the home page and the side advertisement are the new ones, and
    // their pictures come from the offline folder while a file beside it stays out of reach.
    EXPECT_TRUE(s.WaitFor([&] { return s.WebRun("home", "document.title", 2s) == "\"Fresh\""; }, 20s))
        << s.WebRun("home", "document.title");
    EXPECT_TRUE(s.WaitFor([&] { return s.WebRun("home", "document.images[0].naturalWidth > 0", 2s) == "true"; }, 20s));
    EXPECT_TRUE(s.WaitFor([&] { return s.WebRun("side", "document.links[0].href", 2s) == "\"https://ads.example/side\""; },
                          20s))
        << s.WebRun("side", "document.links[0].href");
    EXPECT_TRUE(s.WaitFor([&] { return s.WebRun("side", "document.images[0].naturalWidth > 0", 2s) == "true"; }, 20s));
    const std::string pictures = probePictures(s, "side", "res/190x240");
    EXPECT_TRUE(pictures.rfind("\"", 0) == 0 && pictures.find(",-1\"") != std::string::npos &&
                pictures.rfind("\"-1,", 0) != 0)
        << pictures;
    EXPECT_FALSE(s.Screenshot("after-refresh").empty());

    // One refresh in this connection: the side page, its image, the mini page, its
    // image, the home page, its image and its style sheet, and nothing more.
    const std::vector<std::string> expected{"/ads/side/getHtmlAd",
                                            "/ads/side/getAd",
                                            "/ads/mini/getHtmlAd",
                                            "/ads/mini/getAd",
                                            "/Custom-HTML%20Pages/HTML%20pages/Home%20screen.html",
                                            "/Custom-HTML%20Pages/HTML%20pages/news.png",
                                            "/Custom-HTML%20Pages/HTML%20pages/fresh.css"};
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(lines(readAll(serverDir / "requests.log")), expected);
    ASSERT_TRUE(s.Click("pushButtonConnect"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Text("pushButtonConnect") == "Connect"; }, 60s)) << s.Text("pushButtonConnect");
    EXPECT_EQ(s.Quit(), 0);
}
