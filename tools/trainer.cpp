#include "tools/trainer.h"

#include "engine/endgame_bits.h"
#include "platform/files.h"
#include "solver/evaluation.h"
#include "solver/evaluation_patterns.h"
#include "solver/exactsolver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace train {

namespace {

using namespace eval::patterns;

constexpr std::size_t WthorHeaderBytes = 16;
constexpr std::size_t WthorGameBytes = 68;
constexpr int WthorBoardSizeAt = 12;
constexpr int WthorMovesAt = 8;
constexpr int TheoreticalEmpties = 24;
constexpr uint8_t NoMove = 255;
constexpr uint64_t StartMover = 0x0000000810000000;    // black: d5, e4
constexpr uint64_t StartOpponent = 0x0000001008000000; // white: d4, e5

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int Threads(int asked)
{
    if (asked > 0) return asked;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Runs job(i) for i in [0, count) on threads workers; each job's effect must not depend on which
// worker runs it.
void ParallelFor(int count, int threads, const std::function<void(int, int)>& job)
{
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    const int n = std::min(threads, count);
    for (int w = 0; w < n; ++w)
        workers.emplace_back([&, w] {
            for (int i; (i = next.fetch_add(1)) < count;) job(i, w);
        });
    for (std::thread& t : workers) t.join();
}

int YearOfFile(const std::string& name)
{
    // WTH_<year>.wtb, the archive's names, in either case.
    if (name.size() != 12) return -1;
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.compare(0, 4, "wth_") != 0 || lower.compare(8, 4, ".wtb") != 0) return -1;
    int year = 0;
    for (int i = 4; i < 8; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return -1;
        year = year * 10 + (lower[i] - '0');
    }
    return year;
}

struct TSample {
    uint64_t Mover;
    uint64_t Opponent;
    float Label;
    uint8_t Empties;
    bool Validation;
};

// The labels of one game's positions, appended to samples.
void LabelGame(const TGame& game, bool validation, const TOptions& options,
               exact::TExactSolver& solver, std::vector<TPly>& plies, std::vector<TSample>& samples)
{
    if (!Replay(game, plies)) return;
    const std::size_t first = samples.size();
    // Black's view of the value at 24 empties and at the first exactly solved position.
    const double theoretical = 2 * game.Theoretical - 64;
    double solved = 2 * game.BlackDiscs - 64;
    int solvedEmpties = -1;
    for (const TPly& ply : plies) {
        const int empties = 64 - endgame::bits::Count(ply.Mover | ply.Opponent);
        const int sign = ply.BlackToMove ? 1 : -1;
        double label = sign * theoretical;
        if (empties <= options.SolveEmpties) {
            label = solver.SolveBest({ply.Mover, ply.Opponent}, exact::TCountRule::Standard).Score;
            if (solvedEmpties < 0) {
                solvedEmpties = empties;
                solved = sign * label;
            }
        }
        samples.push_back({ply.Mover, ply.Opponent, static_cast<float>(label),
                           static_cast<uint8_t>(empties), validation});
    }
    // Between the two, the value moves from the one to the other as the players err.
    const double end = solvedEmpties < 0 ? 0 : solvedEmpties;
    for (std::size_t i = first; i < samples.size(); ++i) {
        TSample& s = samples[i];
        if (s.Empties >= TheoreticalEmpties || int(s.Empties) <= options.SolveEmpties) continue;
        const int sign = plies[i - first].BlackToMove ? 1 : -1;
        double black = 2 * game.BlackDiscs - 64;
        if (options.Between == TBetween::Solved)
            black = solved;
        else if (options.Between == TBetween::Interpolated)
            black =
                solved + (theoretical - solved) * (s.Empties - end) / (TheoreticalEmpties - end);
        s.Label = static_cast<float>(sign * black);
    }
}

// The least-squares fit of one stage: features of every sample (FeatureCount each, the bias left
// implicit), solved by conjugate gradients on the normal equations with a ridge penalty.
class TStageFit {
public:
    TStageFit(const std::vector<TSample>& samples, int stage, int window)
    {
        const int lo = 2 * stage - window, hi = 2 * stage + 1 + window;
        for (const TSample& s : samples) {
            if (s.Empties < lo || s.Empties > hi) continue;
            std::vector<uint32_t>& f = s.Validation ? ValidationFeatures : Features;
            std::vector<float>& y = s.Validation ? ValidationLabels : Labels;
            const std::size_t at = f.size();
            f.resize(at + FeatureCount);
            eval::patterns::Features(s.Mover, s.Opponent, f.data() + at);
            y.push_back(s.Label);
        }
    }

    int Samples() const { return static_cast<int>(Labels.size()); }

    TStageReport Solve(int maxIterations, double ridge, std::vector<double>& x)
    {
        const int n = CanonicalMaps().FeaturesPerStage;
        x.assign(n, 0.0);
        TStageReport report;
        report.Samples = Samples();
        if (Labels.empty()) return report;
        // The bias is penalised too: every pattern type and either mobility alone can stand in
        // for it (their weights sum to one per position), so an unpenalised bias lets those
        // drift apart to large opposite values beyond what a weight of the file can hold.
        std::vector<double> penalty(n, std::max(ridge, 1e-3));
        // Conjugate gradients preconditioned by the diagonal (how often each feature occurs, and
        // its penalty): the bias and the mobility weights occur in every position, a rare
        // pattern class in a handful, and without it the few common ones would take most of
        // the iterations.
        std::vector<double> diagonal(penalty), r(n, 0.0), z(n), p, q(n), Ap(Labels.size());
        for (std::size_t i = 0; i < Labels.size(); ++i) {
            r[0] += Labels[i];
            diagonal[0] += 1;
            for (int c = 0; c < FeatureCount; ++c) {
                r[Features[i * FeatureCount + c]] += Labels[i];
                diagonal[Features[i * FeatureCount + c]] += 1;
            }
        }
        for (double& d : diagonal)
            if (d <= 0) d = 1;
        auto precondition = [&] {
            for (int j = 0; j < n; ++j) z[j] = r[j] / diagonal[j];
        };
        precondition();
        p = z;
        double rz = Dot(r, z);
        std::vector<double> best = x;
        double bestError =
            ValidationLabels.empty() ? 0 : Error(x, ValidationFeatures, ValidationLabels, true);
        int bestIteration = 0;
        for (int it = 1; it <= maxIterations && rz > 0; ++it) {
            Multiply(p, Ap);
            std::fill(q.begin(), q.end(), 0.0);
            for (std::size_t i = 0; i < Labels.size(); ++i) {
                q[0] += Ap[i];
                for (int c = 0; c < FeatureCount; ++c) q[Features[i * FeatureCount + c]] += Ap[i];
            }
            for (int j = 0; j < n; ++j) q[j] += penalty[j] * p[j];
            const double alpha = rz / Dot(p, q);
            for (int j = 0; j < n; ++j) {
                x[j] += alpha * p[j];
                r[j] -= alpha * q[j];
            }
            precondition();
            const double rzNext = Dot(r, z);
            for (int j = 0; j < n; ++j) p[j] = z[j] + rzNext / rz * p[j];
            rz = rzNext;
            if (!ValidationLabels.empty() && (it % 5 == 0 || it == maxIterations)) {
                const double e = Error(x, ValidationFeatures, ValidationLabels, true);
                if (e < bestError) {
                    bestError = e;
                    best = x;
                    bestIteration = it;
                }
            }
        }
        if (!ValidationLabels.empty())
            x = best;
        else
            bestIteration = maxIterations;
        report.Iterations = bestIteration;
        report.TrainError = Error(x, Features, Labels, false);
        report.ValidationError = Error(x, ValidationFeatures, ValidationLabels, false);
        return report;
    }

private:
    static double Dot(const std::vector<double>& a, const std::vector<double>& b)
    {
        double s = 0;
        for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
        return s;
    }

    void Multiply(const std::vector<double>& x, std::vector<double>& out) const
    {
        for (std::size_t i = 0; i < Labels.size(); ++i) {
            double s = x[0];
            for (int c = 0; c < FeatureCount; ++c) s += x[Features[i * FeatureCount + c]];
            out[i] = s;
        }
    }

    // Mean squared or mean absolute error in discs. The iteration is picked by the squared one,
    // which the fit minimises: the absolute one can favour the untrained zero where the labels
    // are mostly noise (the opening).
    static double Error(const std::vector<double>& x, const std::vector<uint32_t>& f,
                        const std::vector<float>& y, bool squared)
    {
        if (y.empty()) return 0;
        double sum = 0;
        for (std::size_t i = 0; i < y.size(); ++i) {
            double s = x[0];
            for (int c = 0; c < FeatureCount; ++c) s += x[f[i * FeatureCount + c]];
            sum += squared ? (s - y[i]) * (s - y[i]) : std::fabs(s - y[i]);
        }
        return sum / static_cast<double>(y.size());
    }

    std::vector<uint32_t> Features, ValidationFeatures;
    std::vector<float> Labels, ValidationLabels;
};

int16_t ToUnits(double discs, int& clipped)
{
    if (std::fabs(discs) * eval::UnitsPerDisc > 32767) ++clipped;
    const double units = std::nearbyint(discs * eval::UnitsPerDisc);
    return static_cast<int16_t>(std::clamp(units, -32767.0, 32767.0));
}

} // namespace

bool ReadWthorGames(const std::string& folder, int firstYear, int lastYear,
                    std::vector<TGame>& games, std::string& error)
{
    std::map<int, std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const int year = YearOfFile(entry.path().filename().string());
        if (year >= firstYear && year <= lastYear) files[year] = entry.path();
    }
    if (ec) {
        error = "cannot read the folder " + folder;
        return false;
    }
    for (const auto& [year, path] : files) {
        std::string bytes;
        if (!ReadFileBytes(path, std::size_t{64} << 20, bytes)) {
            error = "cannot read " + path.string();
            return false;
        }
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
        if (bytes.size() < WthorHeaderBytes ||
            (b[WthorBoardSizeAt] != 8 && b[WthorBoardSizeAt] != 0)) {
            error = path.string() + " is not an 8 x 8 WTHOR game file";
            return false;
        }
        const std::size_t count = uint32_t(b[4] | b[5] << 8 | b[6] << 16 | uint32_t(b[7]) << 24);
        if ((bytes.size() - WthorHeaderBytes) / WthorGameBytes < count) {
            error = path.string() + " is shorter than the games its header announces";
            return false;
        }
        for (std::size_t g = 0; g < count; ++g) {
            const uint8_t* r = b + WthorHeaderBytes + g * WthorGameBytes;
            // A disc count above 64 is a damaged record: no label can come from it.
            if (r[6] > 64 || r[7] > 64) continue;
            TGame game;
            game.Year = year;
            game.BlackDiscs = r[6];
            game.Theoretical = r[7];
            bool ended = false;
            for (int m = 0; m < 60; ++m) {
                const int v = r[WthorMovesAt + m];
                const int row = v / 10, column = v % 10;
                ended = ended || row < 1 || row > 8 || column < 1 || column > 8;
                game.Moves[m] = ended ? NoMove : static_cast<uint8_t>((row - 1) * 8 + column - 1);
            }
            games.push_back(game);
        }
    }
    return true;
}

bool Replay(const TGame& game, std::vector<TPly>& plies)
{
    plies.clear();
    uint64_t p = StartMover, o = StartOpponent;
    bool black = true;
    for (int m = 0; m < 60 && game.Moves[m] != NoMove; ++m) {
        const int sq = game.Moves[m];
        const uint64_t bit = uint64_t{1} << sq;
        if ((p | o) & bit) return false;
        uint64_t flips = endgame::bits::Flips(sq, p, o);
        if (flips == 0) {
            // The side to move passed; the archive leaves passes out.
            std::swap(p, o);
            black = !black;
            flips = endgame::bits::Flips(sq, p, o);
            if (flips == 0) return false;
        }
        plies.push_back({p, o, black});
        const uint64_t np = p | bit | flips, no = o & ~flips;
        p = no;
        o = np;
        black = !black;
    }
    return true;
}

TResult Train(const std::vector<TGame>& games, const TOptions& options,
              const std::function<void(const std::string&)>& progress)
{
    std::mutex progressLock;
    auto say = [&](const std::string& line) {
        if (!progress) return;
        std::lock_guard<std::mutex> lock(progressLock);
        progress(line);
    };
    const int threads = Threads(options.Threads);
    TResult result;

    // The games kept aside, drawn with the seed.
    std::vector<bool> validation(games.size(), false);
    std::mt19937_64 random(static_cast<uint64_t>(options.Seed));
    for (std::size_t g = 0; g < games.size(); ++g)
        validation[g] = static_cast<int>(random() % 100) < options.ValidationPercent;

    // Labels, in blocks of games whose samples are joined in game order.
    const auto labelStart = std::chrono::steady_clock::now();
    constexpr int BlockGames = 256;
    const int blocks = static_cast<int>((games.size() + BlockGames - 1) / BlockGames);
    std::vector<std::vector<TSample>> blockSamples(blocks);
    std::vector<std::unique_ptr<exact::TExactSolver>> solvers(threads);
    std::atomic<int> done{0};
    ParallelFor(blocks, threads, [&](int block, int worker) {
        if (!solvers[worker]) solvers[worker] = std::make_unique<exact::TExactSolver>(4, 1);
        std::vector<TPly> plies;
        const std::size_t end = std::min(games.size(), std::size_t(block + 1) * BlockGames);
        for (std::size_t g = std::size_t(block) * BlockGames; g < end; ++g)
            LabelGame(games[g], validation[g], options, *solvers[worker], plies,
                      blockSamples[block]);
        const int n = ++done;
        if (n % 50 == 0 || n == blocks)
            say("labelled " + std::to_string(std::min(games.size(), std::size_t(n) * BlockGames)) +
                " of " + std::to_string(games.size()) + " games");
    });
    solvers.clear();
    std::vector<TSample> samples;
    for (std::vector<TSample>& b : blockSamples) {
        samples.insert(samples.end(), b.begin(), b.end());
        std::vector<TSample>().swap(b);
    }
    result.LabelSeconds = Seconds(labelStart);

    // Every stage on its own, the largest first so that the last to finish are short ones.
    const auto fitStart = std::chrono::steady_clock::now();
    const int features = CanonicalMaps().FeaturesPerStage;
    result.Weights.assign(std::size_t(StageCount) * features, 0);
    result.Stages.resize(StageCount);
    ParallelFor(StageCount, threads, [&](int i, int) {
        const int stage = StageCount - 1 - i;
        TStageFit fit(samples, stage, options.Window);
        std::vector<double> x;
        TStageReport report = fit.Solve(options.MaxIterations, options.Ridge, x);
        report.Stage = stage;
        int clipped = 0;
        for (int j = 0; j < features; ++j)
            result.Weights[std::size_t(stage) * features + j] = ToUnits(x[j], clipped);
        report.Clipped = clipped;
        result.Stages[stage] = report;
        char line[160];
        std::snprintf(line, sizeof line,
                      "stage %2d (%2d-%2d empties): %7d positions, %3d iterations, error %.2f "
                      "(fit) %.2f (kept aside)%s",
                      stage, 2 * stage, 2 * stage + 1, report.Samples, report.Iterations,
                      report.TrainError, report.ValidationError,
                      clipped ? ", weights out of range cut" : "");
        say(line);
    });
    result.FitSeconds = Seconds(fitStart);

    char note[400];
    std::snprintf(note, sizeof note,
                  "velmora-train: %zu games (%d..%d), seed %d, exact labels at %d empties and "
                  "fewer, theoretical score from %d, %s between; ridge %g, window %d, at most %d "
                  "iterations, %d%% kept aside",
                  games.size(), games.empty() ? 0 : games.front().Year,
                  games.empty() ? 0 : games.back().Year, options.Seed, options.SolveEmpties,
                  TheoreticalEmpties,
                  options.Between == TBetween::Final    ? "final result"
                  : options.Between == TBetween::Solved ? "first solved score"
                                                        : "interpolated",
                  options.Ridge, options.Window, options.MaxIterations, options.ValidationPercent);
    result.Note = note;
    if (!options.Note.empty()) result.Note += "; " + options.Note;
    return result;
}

namespace {

TError Summary(std::vector<double> errors)
{
    TError e;
    e.Positions = static_cast<int>(errors.size());
    if (errors.empty()) return e;
    double sum = 0;
    for (double v : errors) sum += v;
    e.Mean = sum / static_cast<double>(errors.size());
    std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
    e.Median = errors[errors.size() / 2];
    return e;
}

} // namespace

TError ExactError(const eval::TWeights& weights, const std::vector<TGame>& games, int empties,
                  std::size_t most, int threads)
{
    const int count = static_cast<int>(std::min(most, games.size()));
    std::vector<double> errors(count, -1);
    const int n = Threads(threads);
    std::vector<std::unique_ptr<exact::TExactSolver>> solvers(n);
    ParallelFor(count, n, [&](int g, int worker) {
        if (!solvers[worker]) solvers[worker] = std::make_unique<exact::TExactSolver>(16, 1);
        std::vector<TPly> plies;
        if (!Replay(games[g], plies)) return;
        for (const TPly& ply : plies) {
            if (64 - endgame::bits::Count(ply.Mover | ply.Opponent) != empties) continue;
            const int score =
                solvers[worker]
                    ->SolveBest({ply.Mover, ply.Opponent}, exact::TCountRule::Standard)
                    .Score;
            errors[g] = std::fabs(eval::Evaluate(weights, ply.Mover, ply.Opponent) /
                                      double(eval::UnitsPerDisc) -
                                  score);
        }
    });
    errors.erase(std::remove(errors.begin(), errors.end(), -1.0), errors.end());
    return Summary(errors);
}

TError TheoreticalError(const eval::TWeights& weights, const std::vector<TGame>& games, int empties)
{
    std::vector<double> errors;
    std::vector<TPly> plies;
    for (const TGame& game : games) {
        if (!Replay(game, plies)) continue;
        for (const TPly& ply : plies) {
            if (64 - endgame::bits::Count(ply.Mover | ply.Opponent) != empties) continue;
            const int label = (ply.BlackToMove ? 1 : -1) * (2 * game.Theoretical - 64);
            const double value =
                eval::Evaluate(weights, ply.Mover, ply.Opponent) / double(eval::UnitsPerDisc);
            errors.push_back(std::fabs(value - label));
        }
    }
    return Summary(std::move(errors));
}

} // namespace train
