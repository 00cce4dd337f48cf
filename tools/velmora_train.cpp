// velmora-train: fits the evaluation's weights on the WTHOR games before the held-out years and
// writes the weights file, then measures it on the held-out games. See the README ("The
// evaluation") for the command that makes data/veleval.dat.

#include "platform/files.h"
#include "solver/evaluation.h"
#include "solver/evaluation_patterns.h"
#include "solver/weightsfile.h"
#include "tools/trainer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int DefaultHeldOutYear = 2019;
constexpr int LastYear = 9999;
constexpr int ReportedEmpties[] = {24, 30, 36, 44};
constexpr int ExactCheckEmpties = 20;

const char* const Usage =
    "usage: velmora-train --wthor FOLDER --output FILE [options]\n"
    "  --wthor FOLDER       the WTH_<year>.wtb files\n"
    "  --output FILE        the weights file to write\n"
    "  --held-out YEAR      train on the games before YEAR, measure on the rest (2019)\n"
    "  --games N            train on the first N games only (all)\n"
    "  --seed N             draws the games kept aside to stop each stage's fit (1)\n"
    "  --solve-empties N    exact labels at N empties and fewer (16)\n"
    "  --between MODE       labels between the solved positions and 24 empties: the game's\n"
    "                       final result, its first solved score, or interpolated (interpolated)\n"
    "  --ridge X            penalty on the square of every pattern weight (4)\n"
    "  --iterations N       at most N conjugate-gradient steps per stage (120)\n"
    "  --window N           each stage learns from N more empties on either side (2)\n"
    "  --exact-check N      also measure at 20 empties against our solver on N held-out games\n"
    "  --threads N          0 takes every core (0)\n"
    "  --quiet              no progress lines\n";

bool Number(const char* text, long lo, long hi, long& out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

int Fail(const std::string& why)
{
    std::cerr << "error: " << why << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder, output;
    long heldOut = DefaultHeldOutYear, limit = -1, exactCheck = 0;
    bool quiet = false;
    train::TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        long v = 0;
        if (a == "--help") {
            std::cout << Usage;
            return 0;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (!hasValue) {
            return Fail("unknown option or missing value: " + a + "\n" + Usage);
        } else if (a == "--wthor") {
            folder = argv[++i];
        } else if (a == "--output") {
            output = argv[++i];
        } else if (a == "--held-out" && Number(argv[i + 1], 1900, LastYear, v)) {
            heldOut = v, ++i;
        } else if (a == "--games" && Number(argv[i + 1], 1, 100000000, v)) {
            limit = v, ++i;
        } else if (a == "--seed" && Number(argv[i + 1], 0, 2147483647, v)) {
            options.Seed = static_cast<int>(v), ++i;
        } else if (a == "--solve-empties" && Number(argv[i + 1], -1, 22, v)) {
            options.SolveEmpties = static_cast<int>(v), ++i;
        } else if (a == "--iterations" && Number(argv[i + 1], 1, 100000, v)) {
            options.MaxIterations = static_cast<int>(v), ++i;
        } else if (a == "--exact-check" && Number(argv[i + 1], 0, 100000000, v)) {
            exactCheck = v, ++i;
        } else if (a == "--window" && Number(argv[i + 1], 0, 60, v)) {
            options.Window = static_cast<int>(v), ++i;
        } else if (a == "--threads" && Number(argv[i + 1], 0, 1024, v)) {
            options.Threads = static_cast<int>(v), ++i;
        } else if (a == "--between") {
            const std::string mode = argv[++i];
            if (mode == "final")
                options.Between = train::TBetween::Final;
            else if (mode == "solved")
                options.Between = train::TBetween::Solved;
            else if (mode == "interpolated")
                options.Between = train::TBetween::Interpolated;
            else
                return Fail("--between takes final, solved or interpolated");
        } else if (a == "--ridge") {
            char* end = nullptr;
            options.Ridge = std::strtod(argv[++i], &end);
            if (!*argv[i] || *end || !(options.Ridge >= 0))
                return Fail("--ridge takes a number of 0 and up");
        } else {
            return Fail("unknown option or bad value: " + a + " " + argv[i + 1] + "\n" + Usage);
        }
    }
    if (folder.empty() || output.empty())
        return Fail("--wthor and --output are needed\n" + std::string(Usage));

    const auto start = std::chrono::steady_clock::now();
    std::vector<train::TGame> games, heldOutGames;
    std::string error;
    if (!train::ReadWthorGames(folder, 0, static_cast<int>(heldOut) - 1, games, error) ||
        !train::ReadWthorGames(folder, static_cast<int>(heldOut), LastYear, heldOutGames, error))
        return Fail(error);
    if (limit > 0 && games.size() > std::size_t(limit)) games.resize(std::size_t(limit));
    if (games.empty()) return Fail("no games before " + std::to_string(heldOut) + " in " + folder);
    std::printf("%zu games to train on, %zu held out (%ld and later)\n", games.size(),
                heldOutGames.size(), heldOut);
    std::fflush(stdout);

    const train::TResult result = train::Train(games, options, [&](const std::string& line) {
        if (!quiet) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    });
    const std::string bytes = eval::EncodeWeightsFile(result.Weights, result.Note);
    if (!WriteFileReplacing(output, bytes)) return Fail("cannot write " + output);
    const eval::TLoadResult loaded = eval::LoadWeights(output);
    if (!loaded.Weights) return Fail(loaded.Error);
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("wrote %s: %zu bytes\n", output.c_str(), bytes.size());
    std::printf("labels %.1f s, fit %.1f s, in all %.1f s\n", result.LabelSeconds,
                result.FitSeconds, total);
    {
        const train::TError e = train::TheoreticalError(*loaded.Weights, games, 24);
        std::printf("training positions of 24 empties: %d, mean absolute error %.2f discs\n",
                    e.Positions, e.Mean);
    }
    for (int empties : ReportedEmpties) {
        const train::TError e = train::TheoreticalError(*loaded.Weights, heldOutGames, empties);
        std::printf("held-out positions of %d empties: %d, mean absolute error %.2f discs, "
                    "median %.2f (against the theoretical score)\n",
                    empties, e.Positions, e.Mean, e.Median);
    }
    if (exactCheck > 0) {
        const train::TError e = train::ExactError(*loaded.Weights, heldOutGames, ExactCheckEmpties,
                                                  std::size_t(exactCheck), options.Threads);
        std::printf("held-out positions of %d empties: %d, mean absolute error %.2f discs, "
                    "median %.2f (against the exact score)\n",
                    ExactCheckEmpties, e.Positions, e.Mean, e.Median);
    }
    return 0;
}
