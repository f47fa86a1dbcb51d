// Cutting one long answer (a phonebook read) that arrives in 64-byte reads.
// The time per answer grows with its size, not with its square: the cutter
// does not search again what it searched when the earlier reads came.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "at/AtResponseCutter.h"

namespace {

constexpr u16 kCpbr = 57;
constexpr std::size_t kRead = 64;

class Counter : public pem::at::AtResultSink {
public:
    void onFinal(const AT_RES_T&) override { ++finals; }
    void onPrompt(const AT_RES_T&) override {}
    void onUnsolicited(const AT_RES_T&, const AT_END_FLAG_ITEM_T&) override {}
    int finals = 0;
};

std::string answerOf(std::size_t bytes)
{
    std::string text = "\r\n";
    for (int i = 1; text.size() < bytes; ++i) {
        text += "+CPBR: " + std::to_string(i) + ",\"+491701234567\",145,\"Name " + std::to_string(i) + "\"\r\n";
    }
    return text + "\r\nOK\r\n";
}

void BM_CutLongAnswer(benchmark::State& state)
{
    const std::string answer = answerOf(static_cast<std::size_t>(state.range(0)) * 1024);
    pem::at::AtResponseCutter cutter;
    Counter sink;
    for (auto _ : state) {
        AT_CMD_T waiting{};
        waiting.id = kCpbr;
        waiting.form = AT_FORM_SET;
        for (std::size_t at = 0; at < answer.size(); at += kRead) {
            cutter.feed(answer.data() + at, std::min(kRead, answer.size() - at), waiting, sink);
        }
    }
    if (sink.finals != static_cast<int>(state.iterations())) state.SkipWithError("answer not cut");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}

// A one-line answer as an AT+CSQ transaction receives it, in the reads given.
void cutShortAnswer(benchmark::State& state, const std::vector<std::string>& reads)
{
    pem::at::AtResponseCutter cutter;
    Counter sink;
    for (auto _ : state) {
        AT_CMD_T waiting;
        waiting.id = 9; // +CSQ
        waiting.form = AT_FORM_EXEC;
        waiting.parameters[0] = 0;
        cutter.dropUnclaimedLines(true);
        for (const std::string& read : reads) cutter.feed(read.data(), read.size(), waiting, sink);
    }
    if (sink.finals != static_cast<int>(state.iterations())) state.SkipWithError("answer not cut");
}

// The everyday case: the echo and the answer line, then the final result.
void BM_CutShortAnswer(benchmark::State& state)
{
    cutShortAnswer(state, {"AT+CSQ\r\r\n+CSQ: 20,99\r\n", "\r\nOK\r\n"});
}

// The same answer whole in one read, as most transactions receive it.
void BM_CutWholeShortAnswer(benchmark::State& state)
{
    cutShortAnswer(state, {"AT+CSQ\r\r\n+CSQ: 20,99\r\n\r\nOK\r\n"});
}

} // namespace

BENCHMARK(BM_CutShortAnswer);
BENCHMARK(BM_CutWholeShortAnswer);
BENCHMARK(BM_CutLongAnswer)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
