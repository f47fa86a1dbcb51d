// Fetching one 300 KB m-retrieve-conf from the fake MMS centre through
// tinyproxy: by KV_MMS_DownloadMms of PemMms.so (Wapcore.so found by name,
// the message fetched, parsed, written to a file and acknowledged to the
// centre) and by curl making the same two exchanges (the GET of the message,
// then the POST of the very acknowledgement the centre received), in turn
// within one run so both see the same machine load; which side goes first
// alternates. The pauses between steps are shortened to nothing
// (PEM_MMS_SECOND_MS=0), so what is measured is the work. Both sides are
// timed the same way: ours from the call to its return, curl by its own
// time_total of each transfer (without its process start).
//
// Counters: mms_ms and curl_own_ms are the medians of the repetitions,
// ratio their quotient (the goal: at most 1.5); curl_get_ms is curl's GET
// alone and get_ratio mms_ms over it (our acknowledgement counted, curl's
// not), curl_wall_ms curl's wall time with its process start. After the table
// the lines "RATIO download/curl" and "RATIO send/curl". PEM_MMS_BENCH_REPS
// changes the repetitions (default 21).
//
// BM_SendSideBySide: KV_MMS_SendMms of a message of about 300 KB (one slide of
// text, composed by PemMms) to the same centre through the same proxy, beside
// curl posting the very m-send-req the centre received, with the same counters.
#include <benchmark/benchmark.h>

#include "CurlSide.h"
#include "MmsCentre.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const int kReps = [] {
    const char* n = std::getenv("PEM_MMS_BENCH_REPS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 21;
}();
constexpr size_t kSize = 300 * 1024;

struct Peers {
    std::string folder = [] {
        char tmpl[] = "/tmp/pem-mmsbench.XXXXXX";
        return std::string(::mkdtemp(tmpl));
    }();
    mmstest::FakeCentre centre{folder};
    waptest::Proxy proxy{folder};
    mmstest::MmsApi api;
    mmstest::Settings settings{centre.url("/mmsc"), proxy.port()};
    pem::mms::Octets pdu = [] {
        pem::mms::Octets p = mmstest::retrieveConf("bench", std::string(kSize, 'm'));
        p.resize(kSize, 'm');
        return p;
    }();
    Peers() { centre.publish("big", pdu); }
    ~Peers() { std::filesystem::remove_all(folder); }
};

Peers& peers()
{
    static Peers p;
    return p;
}

double download()
{
    Peers& p = peers();
    std::string location = p.centre.url("/m/big"), id = "T-bench";
    MMSPushInfo info{};
    info.contentLocation = location.data();
    info.transactionId = id.data();
    info.messageSize = static_cast<uint32_t>(p.pdu.size());
    const std::string file = p.folder + "/big.mms";
    benchside::QuietStdout quiet;
    const auto start = benchside::Clock::now();
    const int32_t result = p.api.download(&p.settings.record, &info, file.c_str(), nullptr);
    const double ms = std::chrono::duration<double, std::milli>(benchside::Clock::now() - start).count();
    if (result != 0 || std::filesystem::file_size(file) != p.pdu.size())
        std::abort();
    return ms;
}

double ratio = 0, getRatio = 0, sendRatio = 0;

// Writes octets to a file of the benchmark's folder; its path.
std::string saved(const std::string& name, const pem::mms::Octets& octets)
{
    const std::string path = peers().folder + "/" + name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(octets.data(), 1, octets.size(), out);
    std::fclose(out);
    return path;
}

void BM_DownloadSideBySide(benchmark::State& state)
{
    if (!peers().proxy.up() || peers().centre.port() <= 0) {
        state.SkipWithError("tinyproxy or the MMS centre did not start");
        return;
    }
    const std::string url = peers().centre.url("/m/big");
    const int proxy = peers().proxy.port();
    download(); // warm the centre, the proxy and the page cache
    const auto posts = peers().centre.posts();
    if (posts.empty())
        return state.SkipWithError("the centre received no acknowledgement");
    const std::string type = "application/vnd.wap.mms-message";
    const std::vector<benchside::CurlTransfer> exchanges = {
        {url, {}}, benchside::curlPost(peers().centre.url("/mmsc"), saved("ack.bin", posts.back().body), type)};
    benchside::curlTransfers(exchanges, proxy);
    double wall = 0;
    std::vector<double> mms, curl, curlGet, curlWall;
    for (auto _ : state) {
        for (int i = 0; i < kReps; ++i) {
            if (i % 2) {
                mms.push_back(download());
                curl.push_back(benchside::curlTransfers(exchanges, proxy, &wall));
                curlWall.push_back(wall);
                curlGet.push_back(benchside::curlGet(url, proxy));
            } else {
                curlGet.push_back(benchside::curlGet(url, proxy));
                curl.push_back(benchside::curlTransfers(exchanges, proxy, &wall));
                curlWall.push_back(wall);
                mms.push_back(download());
            }
        }
    }
    ratio = benchside::median(mms) / benchside::median(curl);
    getRatio = benchside::median(mms) / benchside::median(curlGet);
    state.counters["mms_ms"] = benchside::median(mms);
    state.counters["curl_own_ms"] = benchside::median(curl);
    state.counters["curl_get_ms"] = benchside::median(curlGet);
    state.counters["curl_wall_ms"] = benchside::median(curlWall);
    state.counters["ratio"] = ratio;
    state.counters["get_ratio"] = getRatio;
}

// One send of the composed message; its wall time in ms.
double send(const uint8_t* body, int32_t length)
{
    Peers& p = peers();
    MmsSendRequest request{};
    request.to = ::strdup("+4930555");
    request.subject = ::wcsdup(L"Bench");
    request.body = const_cast<uint8_t*>(body);
    request.bodyLength = length;
    benchside::QuietStdout quiet;
    const auto start = benchside::Clock::now();
    const int32_t result = p.api.send(&request, &p.settings.record);
    const double ms = std::chrono::duration<double, std::milli>(benchside::Clock::now() - start).count();
    std::free(request.transactionId), std::free(request.to), std::free(request.subject);
    if (result != 0)
        std::abort();
    return ms;
}

void BM_SendSideBySide(benchmark::State& state)
{
    if (!peers().proxy.up() || peers().centre.port() <= 0) {
        state.SkipWithError("tinyproxy or the MMS centre did not start");
        return;
    }
    int32_t length = 0;
    const std::wstring text(kSize, L'm');
    uint8_t* body = mmstest::composeText(peers().api, text.c_str(), &length);
    if (body == nullptr || length <= 0)
        return state.SkipWithError("the message could not be composed");
    send(body, length); // warm up; the centre keeps what it received
    const auto posts = peers().centre.posts();
    if (posts.empty())
        return state.SkipWithError("the centre received nothing");
    const std::vector<benchside::CurlTransfer> exchange = {benchside::curlPost(
        peers().centre.url("/mmsc"), saved("posted.bin", posts.back().body), "application/vnd.wap.mms-message")};
    const int proxy = peers().proxy.port();
    double wall = 0;
    std::vector<double> mms, curl, curlWall;
    for (auto _ : state) {
        for (int i = 0; i < kReps; ++i) {
            if (i % 2) {
                mms.push_back(send(body, length));
                curl.push_back(benchside::curlTransfers(exchange, proxy, &wall));
            } else {
                curl.push_back(benchside::curlTransfers(exchange, proxy, &wall));
                mms.push_back(send(body, length));
            }
            curlWall.push_back(wall);
        }
    }
    std::free(body);
    sendRatio = benchside::median(mms) / benchside::median(curl);
    state.counters["mms_ms"] = benchside::median(mms);
    state.counters["curl_own_ms"] = benchside::median(curl);
    state.counters["curl_wall_ms"] = benchside::median(curlWall);
    state.counters["posted_kb"] = double(posts.back().body.size()) / 1024.0;
    state.counters["ratio"] = sendRatio;
}

BENCHMARK(BM_DownloadSideBySide)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SendSideBySide)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // PemMms.so finds Wapcore.so by name on the loader's search path, which
    // the loader reads at start: start again with the build's folder on it.
    const char* path = std::getenv("LD_LIBRARY_PATH");
    if (!path || std::string(path).find(PEM_BUILD_LIB_DIR) == std::string::npos) {
        ::setenv("LD_LIBRARY_PATH", path ? (std::string(PEM_BUILD_LIB_DIR) + ":" + path).c_str() : PEM_BUILD_LIB_DIR, 1);
        ::execv("/proc/self/exe", argv);
        return 1;
    }
    ::setenv("PEM_MMS_SECOND_MS", "0", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("RATIO download/curl %zu bytes: %.3f (curl's own time for the GET and the acknowledgement; goal at "
                "most 1.5); against curl's GET alone %.3f\n",
                kSize, ratio, getRatio);
    std::printf("RATIO send/curl: %.3f (curl's own time for the same post)\n", sendRatio);
    return 0;
}
