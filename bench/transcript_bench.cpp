#include "engine/gameboard.h"
#include "gamefile/transcript.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

constexpr std::size_t MiB = 1 << 20;

// A forum thread: a header line, then posts of Japanese text (whose trail bytes look like
// letters), numbered moves and stray labels, repeated up to the wanted size.
std::string ForumThread(std::size_t bytes)
{
    const std::string header = "\x90\xe6\x8e\xe8:Tanaka    \x8c\xe3\x8e\xe8:Suzuki\r\n";
    const std::string post =
        "\x83\x65\x83\x58\x83\x67\x91\xce\x8b\xc7\x82\xcc\x8a\xfb\x95\x88\x82\xc5\x82\xb7\x81\x42"
        " 1. F5 d6 2. C3 d3 3. C4 f4 4. F6 f3 5. E6 e7 (Ｆ５ K9 z0) \r\n";
    std::string text = header;
    text.reserve(bytes + post.size());
    while (text.size() < bytes) text += post;
    return text;
}

// Nothing but labels, the densest work for the move scan: every pair reaches the engine.
std::string DenseLabels(std::size_t bytes)
{
    const std::string game = "F5d6C3d3C4f4F6f3E6e7D7g6F7c5B6g5A1j10H8h1";
    std::string text;
    text.reserve(bytes + game.size());
    while (text.size() < bytes) text += game;
    return text;
}

template <std::string (*MakeText)(std::size_t)> void BM_Paste(benchmark::State& state)
{
    const std::string text = MakeText(static_cast<std::size_t>(state.range(0)) * MiB);
    TGameBoard board;
    int played = 0;
    for (auto _ : state) {
        board.NewGame(0, 0);
        played = PasteTranscript(board, text).MovesPlayed;
        benchmark::DoNotOptimize(played);
    }
    state.counters["moves"] = played;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<int64_t>(text.size()));
}

BENCHMARK_TEMPLATE(BM_Paste, ForumThread)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_Paste, DenseLabels)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
