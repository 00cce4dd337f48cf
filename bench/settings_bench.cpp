// Start and close of the windows against a very large settings file: one line of many megabytes
// that the program does not know, kept byte for byte. A start reads every key the main window
// takes, a close writes the keys it stores, each as one batch, against the free functions that
// read or rewrite the whole file for every key.
#include "platform/profile.h"
#include "settings/appletsettings.h"
#include "settings/settings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr std::size_t MiB = 1 << 20;

class TLargeIni {
public:
    explicit TLargeIni(std::size_t lineBytes)
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        Folder = pattern;
        Path = (Folder / "velmora.ini").string();
        Original = "[Option]\r\nGuide=1\r\nBoardColor=255\r\nNote=" + std::string(lineBytes, 'x') +
                   "\r\n[File]\r\nLoadDir=/games\r\n";
        Restore();
    }
    ~TLargeIni() { fs::remove_all(Folder); }
    void Restore() const { std::ofstream(Path, std::ios::binary) << Original; }

    fs::path Folder;
    std::string Path;
    std::string Original;
};

// Everything the main window reads as it is made, from a batch or (a file's name) key by key.
template <class Source> int ReadAtStart(const Source& ini)
{
    using namespace settings;
    const TAppletData applet = ReadAppletData(ini);
    return AutoSaveData.Read(ini) + Guide.Read(ini) + BoardColor.Read(ini) +
           static_cast<int>(LoadDir.Read(ini).size() + SaveDir.Read(ini).size() +
                            AplDir.Read(ini).size() + BmpDir.Read(ini).size()) +
           applet.Version;
}

template <class Target> void WriteAtClose(Target& ini, int round)
{
    using namespace settings;
    AutoSaveData.Write(ini, round % 2 == 0);
    Guide.Write(ini, round % 2 != 0);
    BoardColor.Write(ini, round);
    LoadDir.Write(ini, "/games/" + std::to_string(round));
    SaveDir.Write(ini, "/saved");
    AplDir.Write(ini, "/pages");
    BmpDir.Write(ini, "/pictures");
}

void BM_StartReadsOnce(benchmark::State& state)
{
    const TLargeIni ini(static_cast<std::size_t>(state.range(0)) * MiB);
    for (auto _ : state) benchmark::DoNotOptimize(ReadAtStart(profile::Document::Load(ini.Path)));
}

void BM_StartReadsPerKey(benchmark::State& state)
{
    const TLargeIni ini(static_cast<std::size_t>(state.range(0)) * MiB);
    for (auto _ : state) benchmark::DoNotOptimize(ReadAtStart(ini.Path));
}

void BM_CloseWritesOnce(benchmark::State& state)
{
    const TLargeIni ini(static_cast<std::size_t>(state.range(0)) * MiB);
    int round = 0;
    for (auto _ : state) {
        profile::Document doc = profile::Document::Load(ini.Path);
        WriteAtClose(doc, ++round);
        if (!doc.Save()) state.SkipWithError("the settings file was not written");
    }
}

void BM_CloseWritesPerKey(benchmark::State& state)
{
    const TLargeIni ini(static_cast<std::size_t>(state.range(0)) * MiB);
    int round = 0;
    for (auto _ : state) {
        const std::string& file = ini.Path;
        WriteAtClose(file, ++round);
    }
}

} // namespace

BENCHMARK(BM_StartReadsOnce)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartReadsPerKey)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseWritesOnce)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseWritesPerKey)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
