// The training of the evaluation: the archive's reading and replay (passes left out of the
// records), a tiny training run that lowers its error, and results that do not depend on the
// number of threads.
#include "tools/trainer.h"

#include "engine/endgame_bits.h"
#include "solver/evaluation.h"
#include "solver/evaluation_patterns.h"
#include "solver/weightsfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string Archive = std::string(VELMORA_SHARED_DIR) + "/wthor";

std::vector<train::TGame> Games(int year, std::size_t count)
{
    std::vector<train::TGame> games;
    std::string error;
    EXPECT_TRUE(train::ReadWthorGames(Archive, year, year, games, error)) << error;
    if (games.size() > count) games.resize(count);
    return games;
}

std::unique_ptr<const eval::TWeights> Load(const std::vector<int16_t>& weights)
{
    const std::string bytes = eval::EncodeWeightsFile(weights, "");
    eval::TLoadResult r =
        eval::LoadWeightsFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(r.Error, "");
    return std::move(r.Weights);
}

class TScratchFolder {
public:
    TScratchFolder()
        : Path(fs::temp_directory_path() / ("velmora-train-" + std::to_string(::getpid())))
    {
        fs::create_directories(Path);
    }
    ~TScratchFolder() { fs::remove_all(Path); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path / name, std::ios::binary) << bytes;
    }
    const fs::path Path;
};

std::string WthorFile(const std::vector<std::vector<int>>& games, int theoretical)
{
    std::string file(16, '\0');
    file[4] = static_cast<char>(games.size());
    file[12] = 8;
    file[14] = 24;
    for (const std::vector<int>& moves : games) {
        std::string record(68, '\0');
        record[6] = 33;
        record[7] = static_cast<char>(theoretical);
        for (std::size_t m = 0; m < moves.size(); ++m)
            record[8 + m] = static_cast<char>(10 * (moves[m] / 8 + 1) + moves[m] % 8 + 1);
        file += record;
    }
    return file;
}

TEST(Trainer, ReadsAYearOfTheArchiveAndReplaysEveryGame)
{
    const std::vector<train::TGame> games = Games(2018, 100000);
    ASSERT_EQ(games.size(), 2429u); // the archive's own count for the year
    std::vector<train::TPly> plies;
    for (const train::TGame& g : games) {
        ASSERT_TRUE(train::Replay(g, plies));
        ASSERT_FALSE(plies.empty());
        EXPECT_LE(g.Theoretical, 64);
        // Every recorded position has its side to move able to play.
        for (const train::TPly& p : plies)
            ASSERT_NE(eval::patterns::Moves(p.Mover, p.Opponent), 0u);
    }
}

TEST(Trainer, ReplayFindsThePassesTheRecordsLeaveOut)
{
    // Seeded random games, written as the archive writes them (no passes), read back and
    // replayed: the positions and the sides to move are the ones played.
    std::mt19937_64 random(3);
    std::vector<std::vector<int>> games;
    std::vector<std::vector<train::TPly>> played;
    int passes = 0;
    while (games.size() < 20) {
        std::vector<int> moves;
        std::vector<train::TPly> plies;
        uint64_t p = 0x0000000810000000, o = 0x0000001008000000;
        bool black = true;
        for (;;) {
            uint64_t legal = eval::patterns::Moves(p, o);
            if (!legal) {
                if (!eval::patterns::Moves(o, p)) break;
                std::swap(p, o);
                black = !black;
                ++passes;
                continue;
            }
            for (int skip = static_cast<int>(random() % __builtin_popcountll(legal)); skip > 0;
                 --skip)
                legal &= legal - 1;
            const int sq = __builtin_ctzll(legal);
            plies.push_back({p, o, black});
            moves.push_back(sq);
            const uint64_t flips = endgame::bits::Flips(sq, p, o);
            const uint64_t mover = p | flips | (uint64_t{1} << sq);
            p = o & ~flips;
            o = mover;
            black = !black;
        }
        games.push_back(moves);
        played.push_back(plies);
    }
    ASSERT_GT(passes, 0);
    TScratchFolder folder;
    folder.Write("WTH_2001.wtb", WthorFile(games, 40));
    std::vector<train::TGame> read;
    std::string error;
    ASSERT_TRUE(train::ReadWthorGames(folder.Path.string(), 2000, 2002, read, error)) << error;
    ASSERT_EQ(read.size(), games.size());
    std::vector<train::TPly> plies;
    for (std::size_t g = 0; g < games.size(); ++g) {
        EXPECT_EQ(read[g].Year, 2001);
        EXPECT_EQ(read[g].Theoretical, 40);
        EXPECT_EQ(read[g].BlackDiscs, 33);
        ASSERT_TRUE(train::Replay(read[g], plies));
        ASSERT_EQ(plies.size(), played[g].size());
        for (std::size_t i = 0; i < plies.size(); ++i) {
            EXPECT_EQ(plies[i].Mover, played[g][i].Mover);
            EXPECT_EQ(plies[i].Opponent, played[g][i].Opponent);
            EXPECT_EQ(plies[i].BlackToMove, played[g][i].BlackToMove);
        }
    }
    // A stored move onto an occupied square is no game.
    train::TGame bad = read[0];
    bad.Moves[1] = bad.Moves[0];
    EXPECT_FALSE(train::Replay(bad, plies));
}

TEST(Trainer, RefusesAFolderOrFileItCannotRead)
{
    TScratchFolder folder;
    std::vector<train::TGame> games;
    std::string error;
    EXPECT_FALSE(train::ReadWthorGames((folder.Path / "none").string(), 0, 9999, games, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);

    // A header announcing three games over the bytes of one.
    std::string file = WthorFile({{19, 18}}, 32);
    file[4] = 3;
    folder.Write("WTH_1999.wtb", file);
    error.clear();
    EXPECT_FALSE(train::ReadWthorGames(folder.Path.string(), 0, 9999, games, error));
    EXPECT_NE(error.find("shorter"), std::string::npos) << error;
    // A record whose disc count is above 64 is left out; the others are read.
    std::string bad = WthorFile({{19, 18}, {19}, {37}}, 32);
    bad[16 + 68 + 6] = 65;
    bad[16 + 2 * 68 + 7] = static_cast<char>(200);
    folder.Write("WTH_1999.wtb", bad);
    games.clear();
    ASSERT_TRUE(train::ReadWthorGames(folder.Path.string(), 0, 9999, games, error)) << error;
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].Moves[1], 18);
    folder.Write("WTH_1999.wtb", file);
    // Outside the years asked, it is not read at all.
    games.clear();
    EXPECT_TRUE(train::ReadWthorGames(folder.Path.string(), 2000, 9999, games, error));
    EXPECT_TRUE(games.empty());
}

train::TOptions TinyOptions()
{
    train::TOptions options;
    options.SolveEmpties = 8;
    options.MaxIterations = 40;
    options.Threads = 3;
    return options;
}

TEST(Trainer, ATinyRunLowersItsError)
{
    const std::vector<train::TGame> games = Games(2017, 400);
    const std::vector<train::TGame> others = Games(2018, 400);
    const train::TResult result = train::Train(games, TinyOptions());
    ASSERT_EQ(result.Weights.size(), std::size_t(eval::patterns::StageCount) *
                                         eval::patterns::CanonicalMaps().FeaturesPerStage);
    const auto trained = Load(result.Weights);
    const auto untrained = Load(std::vector<int16_t>(result.Weights.size(), 0));
    for (int empties : {24, 36}) {
        const train::TError before = train::TheoreticalError(*untrained, games, empties);
        const train::TError after = train::TheoreticalError(*trained, games, empties);
        EXPECT_GT(before.Positions, 350);
        EXPECT_LT(after.Mean, 0.7 * before.Mean) << empties << " empties";
        // Games it never saw gain too, if less.
        EXPECT_LT(train::TheoreticalError(*trained, others, empties).Mean,
                  train::TheoreticalError(*untrained, others, empties).Mean)
            << empties << " empties";
    }
    // The exact labels: at few empties the evaluation learns the solver's scores closely.
    for (const train::TStageReport& s : result.Stages)
        if (s.Stage <= 1) {
            EXPECT_LT(s.TrainError, 3.0) << "stage " << s.Stage;
        }
    EXPECT_NE(result.Note.find("400 games"), std::string::npos) << result.Note;
}

TEST(Trainer, SameWeightsForAnyNumberOfThreadsAndTheSeedDrawsTheGamesKeptAside)
{
    const std::vector<train::TGame> games = Games(2016, 200);
    train::TOptions options = TinyOptions();
    options.MaxIterations = 15;
    options.Threads = 1;
    const std::vector<int16_t> one = train::Train(games, options).Weights;
    options.Threads = 4;
    EXPECT_EQ(train::Train(games, options).Weights, one);
    options.Seed = 2;
    EXPECT_NE(train::Train(games, options).Weights, one);
}

} // namespace
