// The operator web content's home run against a local https server (Python's
// http.server over TLS, certificate made for the run): a page with 20 images of 40 KB
// and a style sheet. BM_HomeRun fetches them with the updater and reports the longest
// stall of the GUI thread (a 1 ms heartbeat) during the run and the install that
// follows; BM_CurlOneAfterAnother fetches the same files with one curl, one after
// another over one connection, in the same run. The run fails when a home run does not
// pass its check.
#include "OvConfigFile.h"
#include "OvGlobalEnv.h"
#include "OvLocalHtmlUpdate.h"
#include "OvStallWatch.h"
#include "OvWebContentServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

constexpr int kImages = 20;
constexpr int kImageBytes = 40 * 1024;
// Percent-encoded for URLs; the put() calls below name the same folder with plain blanks, so both
// spellings must change together.
const QString kHomePath = QStringLiteral("/Custom-HTML%20Pages/HTML%20pages/");

// Shared by the home run and the curl benchmark. Members are destroyed in reverse order, so the
// server goes before the temporary folder it works in. ok stays false when the constructor returns
// early.
struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<ovtest::WebContentServer> server;
    QStringList urls;
    bool ok = false;

    Setup()
    {
        const QString app = dir.path() + QStringLiteral("/app");
        // mkpath also makes missing parents, here Offline and Offline/tmp. The names must match
        // the values written to OvConfig.xml below.
        for (const char *sub : {"Config", "Offline/res", "Offline/css", "Offline/tmp/main"})
            QDir().mkpath(app + QLatin1Char('/') + QLatin1String(sub));
        OvGlobalEnv::SetAppWorkingPath(app);
        server = std::make_unique<ovtest::WebContentServer>(dir.path() + QStringLiteral("/server"));
        if (!server->ok())
            return;
        QStringList page{QStringLiteral("<html><head><link href=\"css/main.css\" rel=\"stylesheet\"></head><body>")};
        // The page must be the first entry, because urls.first() becomes HomeOnlineUrl. The
        // finished list holds 22 URLs: the page, 20 images and the style sheet.
        urls << server->url(kHomePath + QStringLiteral("Home%20screen.html"));
        for (int i = 0; i < kImages; ++i) {
            const QString name = QStringLiteral("image%1.png").arg(i);
            page << QStringLiteral("<img src=\"images/%1\">").arg(name);
            // Each image is 40960 bytes of one letter, from 'a' for image0.png to 't' for
            // image19.png, so no two have the same content. The page links to images/, while the
            // server keeps them beside the page.
            server->put(QStringLiteral("Custom-HTML Pages/HTML pages/") + name, QByteArray(kImageBytes, char('a' + i)));
            urls << server->url(kHomePath + name);
        }
        page << QStringLiteral("</body></html>");
        server->put(QStringLiteral("Custom-HTML Pages/HTML pages/Home screen.html"), page.join(QLatin1Char('\n')).toUtf8());
        server->put(QStringLiteral("Custom-HTML Pages/HTML pages/main.css"), QByteArray("body{margin:0}"));
        urls << server->url(kHomePath + QStringLiteral("main.css"));

        QFile config(app + QStringLiteral("/Config/OvConfig.xml"));
        config.open(QIODevice::WriteOnly);
        // arg() with three values fills the markers in one pass, so the %20 in the inserted page
        // URL is not taken for a marker.
        config.write(QStringLiteral(
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OvConfiguration><PublicConfig>"
                         "<config id=\"OfflinePath\" value=\"Offline\"/><config id=\"HomeOfflineHtml\" value=\"home.html\"/>"
                         "<config id=\"HomeOnlineUrl\" value=\"%1\"/><config id=\"WebContentHost\" value=\"%2\"/>"
                         "<config id=\"WebContentCaFile\" value=\"%3\"/>"
                         "<config id=\"HomeOfflineHtmlRes\" value=\"res\"/><config id=\"HomeOfflineHtmlstylecss\" value=\"css\"/>"
                         "<config id=\"tempDownloadFolder\" value=\"tmp\"/><config id=\"tempDownloadFolderHome\" value=\"main\"/>"
                         "<config id=\"tempDownloadFolderAd\" value=\"side\"/><config id=\"tempDownloadFolderMin\" value=\"mini\"/>"
                         "</PublicConfig></OvConfiguration>\n")
                         .arg(urls.first(), server->host(), server->caFile())
                         .toUtf8());
        config.close();
        OvConfigFile::DropSharedStores();
        ok = true;
    }
};

// Built on the first call and kept until the process exits, so the server starts in whichever
// benchmark asks first, outside its timed loop.
Setup &setup()
{
    static Setup s;
    return s;
}

// The reported time covers the home run only; the install adds to the stall figure but not to the
// time. A failure returns before the counters are set.
void BM_HomeRun(benchmark::State &state)
{
    if (!setup().ok) {
        state.SkipWithError("the local https server did not start");
        return;
    }
    OvLocalHtmlUpdate updater;
    qint64 longestStall = 0;
    for (auto _ : state) {
        // Connected before the run starts, so that a signal sent from within updateMainHtml()
        // itself is caught too.
        QSignalSpy ended(&updater, &OvLocalHtmlUpdate::runEnded);
        ovtest::StallWatch watch({}, 1);
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer part;
        part.start();
        updater.updateMainHtml();
        const qint64 startMs = part.elapsed();
        while (ended.isEmpty() && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double seconds = clock.nsecsElapsed() / 1e9;
        // The emptiness test must come first, since first() needs an entry. The signal's first
        // argument tells whether the run passed.
        if (ended.isEmpty() || !ended.first().first().toBool()) {
            state.SkipWithError("the home run did not pass its check");
            return;
        }
        // The install as the refresh starts it.
        part.restart();
        QSignalSpy installed(&updater, &OvLocalHtmlUpdate::installEnded);
        updater.dealWebpageDownloadFolder();
        // Only the time the call took to return. The timer runs on, so the 30 second limit below
        // counts from the start of the install.
        const qint64 installMs = part.elapsed();
        while (installed.isEmpty() && part.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (installed.isEmpty() || !installed.first().first().toBool()) {
            state.SkipWithError("the install failed");
            return;
        }
        // Stopped only now, so one watch spans both the run and the install; the verbose printing
        // falls outside it.
        watch.stop();
        longestStall = std::max(longestStall, watch.longestMs());
        if (qEnvironmentVariableIsSet("PEM_BENCH_VERBOSE"))
            fprintf(stderr, "stall %lld ms (start %lld ms, install started in %lld ms)\n", (long long)watch.longestMs(),
                    (long long)startMs, (long long)installMs);
        state.SetIterationTime(seconds);
    }
    state.counters["longest_stall_ms"] = double(longestStall);
    state.counters["files"] = double(kImages + 2);
}
BENCHMARK(BM_HomeRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same heartbeat for as long as a home run takes with nothing to do: what the
// machine itself costs the GUI thread in this run.
void BM_IdleHeartbeat(benchmark::State &state)
{
    // Does not call setup(), so it needs no server. Each iteration lasts a fixed 1000 ms or
    // slightly more.
    qint64 longestStall = 0;
    for (auto _ : state) {
        ovtest::StallWatch watch({}, 1);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        watch.stop();
        longestStall = std::max(longestStall, watch.longestMs());
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["longest_stall_ms"] = double(longestStall);
}
BENCHMARK(BM_IdleHeartbeat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CurlOneAfterAnother(benchmark::State &state)
{
    if (!setup().ok) {
        state.SkipWithError("the local https server did not start");
        return;
    }
    QStringList args{QStringLiteral("-s"), QStringLiteral("--fail"), QStringLiteral("--cacert"), setup().server->caFile()};
    // curl pairs each -o with one URL, so the option is repeated for every file.
    for (const QString &url : setup().urls)
        args << QStringLiteral("-o") << QStringLiteral("/dev/null") << url;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // A new process for each iteration, so the time includes starting curl and its TLS
        // handshake as well as the downloads.
        QProcess curl;
        curl.start(QStringLiteral("curl"), args);
        if (!curl.waitForFinished(30000) || curl.exitCode() != 0) {
            state.SkipWithError("curl failed");
            return;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["files"] = double(kImages + 2);
}
BENCHMARK(BM_CurlOneAfterAnother)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is built, which picks its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The static Setup outlives app, so the server is ended here while app still exists. The
    // temporary folder stays until static destruction.
    setup().server.reset();
    return 0;
}
