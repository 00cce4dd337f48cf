// The evaluation: its board views and pattern indices against a slow reading of the squares, its
// symmetry on random positions, the training's features against Evaluate itself, and the weights
// file's loader on good and bad files.
#include "solver/evaluation.h"

#include "engine/endgame_bits.h"
#include "solver/evaluation_patterns.h"
#include "solver/weightsfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace eval::patterns;

// A position of seeded random play after `moves` moves (fewer when the game ends), from the side
// to move.
struct TPlayed {
    uint64_t Mover = 0x0000000810000000;
    uint64_t Opponent = 0x0000001008000000;
};

TPlayed RandomPosition(std::mt19937_64& random, int moves)
{
    TPlayed pos;
    for (int played = 0; played < moves;) {
        uint64_t legal = Moves(pos.Mover, pos.Opponent);
        if (!legal) {
            if (!Moves(pos.Opponent, pos.Mover)) break;
            std::swap(pos.Mover, pos.Opponent);
            continue;
        }
        const int count = __builtin_popcountll(legal);
        for (int skip = static_cast<int>(random() % count); skip > 0; --skip) legal &= legal - 1;
        const int sq = __builtin_ctzll(legal);
        const uint64_t flips = endgame::bits::Flips(sq, pos.Mover, pos.Opponent);
        const uint64_t mover = pos.Mover | flips | (uint64_t{1} << sq);
        pos.Mover = pos.Opponent & ~flips;
        pos.Opponent = mover;
        ++played;
    }
    return pos;
}

std::vector<TPlayed> RandomPositions(int count, uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::vector<TPlayed> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back(RandomPosition(random, static_cast<int>(random() % 61)));
    return positions;
}

uint64_t ViewSlowly(uint64_t b, int view)
{
    uint64_t out = 0;
    for (int sq = 0; sq < 64; ++sq)
        if (b >> ViewedSquare(view, sq) & 1) out |= uint64_t{1} << sq;
    return out;
}

// A type's index read square by square from a view of the board.
int IndexSlowly(int type, uint64_t mover, uint64_t opponent, int view)
{
    const std::vector<int> squares = BaseSquares(type);
    int index = 0;
    for (std::size_t k = 0; k < squares.size(); ++k) {
        const int sq = ViewedSquare(view, squares[k]);
        index += Pow3[k] * ((mover >> sq & 1) ? 1 : (opponent >> sq & 1) ? 2 : 0);
    }
    return index;
}

template <int Type> int IndexFast(uint64_t mover, uint64_t opponent, int view)
{
    uint64_t p[ViewCount], o[ViewCount];
    Views(mover, p);
    Views(opponent, o);
    return Index<Type>(Ternary(), p[view], o[view]);
}

int IndexFastOf(int type, uint64_t mover, uint64_t opponent, int view)
{
    switch (type) {
    case Corner9:
        return IndexFast<Corner9>(mover, opponent, view);
    case Corner10:
        return IndexFast<Corner10>(mover, opponent, view);
    case Edge10:
        return IndexFast<Edge10>(mover, opponent, view);
    case Row2:
        return IndexFast<Row2>(mover, opponent, view);
    case Row3:
        return IndexFast<Row3>(mover, opponent, view);
    case Row4:
        return IndexFast<Row4>(mover, opponent, view);
    case Diag8:
        return IndexFast<Diag8>(mover, opponent, view);
    case Diag7:
        return IndexFast<Diag7>(mover, opponent, view);
    case Diag6:
        return IndexFast<Diag6>(mover, opponent, view);
    case Diag5:
        return IndexFast<Diag5>(mover, opponent, view);
    default:
        return IndexFast<Diag4>(mover, opponent, view);
    }
}

// Weights of every feature drawn at random (within a tenth of the file's range, so that no sum
// is clamped), as a file would hold them.
std::vector<int16_t> RandomWeights(uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::vector<int16_t> w(std::size_t(StageCount) * CanonicalMaps().FeaturesPerStage);
    for (int16_t& v : w) v = static_cast<int16_t>(static_cast<int>(random() % 601) - 300);
    return w;
}

std::unique_ptr<const eval::TWeights> Load(const std::string& bytes)
{
    eval::TLoadResult r =
        eval::LoadWeightsFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(r.Error, "");
    return std::move(r.Weights);
}

std::string ShippedPath()
{
    return std::string(VELMORA_DATA_DIR) + "/veleval.dat";
}

TEST(Evaluation, ViewsAndPatternIndicesMatchASlowReadingOfTheSquares)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        const uint64_t occupied = random() | random();
        const uint64_t mover = occupied & random(), opponent = occupied & ~mover;
        uint64_t views[ViewCount];
        Views(mover, views);
        for (int v = 0; v < ViewCount; ++v) {
            ASSERT_EQ(views[v], ViewSlowly(mover, v)) << "view " << v;
            for (int type = 0; type < TypeCount; ++type)
                ASSERT_EQ(IndexFastOf(type, mover, opponent, v),
                          IndexSlowly(type, mover, opponent, v))
                    << "type " << type << " view " << v;
        }
    }
}

TEST(Evaluation, PatternCopiesCoverDistinctSquareSets)
{
    // Each type's copies are distinct sets of squares, and together the types' copies are the
    // 46 the evaluation sums.
    int copies = 0;
    for (int type = 0; type < TypeCount; ++type) {
        std::vector<uint64_t> sets;
        for (int c = 0; c < Copies[type].Count; ++c) {
            uint64_t set = 0;
            for (int sq : BaseSquares(type))
                set |= uint64_t{1} << ViewedSquare(Copies[type].View[c], sq);
            EXPECT_EQ(std::count(sets.begin(), sets.end(), set), 0) << "type " << type;
            sets.push_back(set);
        }
        // Every view shows one of the copies: none is left out.
        for (int v = 0; v < ViewCount; ++v) {
            uint64_t set = 0;
            for (int sq : BaseSquares(type)) set |= uint64_t{1} << ViewedSquare(v, sq);
            EXPECT_EQ(std::count(sets.begin(), sets.end(), set), 1) << "type " << type;
        }
        copies += Copies[type].Count;
    }
    EXPECT_EQ(copies, CopyCount);
}

TEST(Evaluation, MovesMatchTheFlipsOfEverySquare)
{
    for (const TPlayed& pos : RandomPositions(3000, 11)) {
        uint64_t slow = 0;
        for (int sq = 0; sq < 64; ++sq)
            if (!((pos.Mover | pos.Opponent) >> sq & 1) &&
                endgame::bits::Flips(sq, pos.Mover, pos.Opponent) != 0)
                slow |= uint64_t{1} << sq;
        ASSERT_EQ(Moves(pos.Mover, pos.Opponent), slow);
        // The two-lane form for both sides at once.
        int mover = -1, opponent = -1;
        Mobilities(pos.Mover, pos.Opponent, mover, opponent);
        ASSERT_EQ(mover, std::min(__builtin_popcountll(slow), MobilityClasses - 1));
        ASSERT_EQ(opponent, Mobility(pos.Opponent, pos.Mover));
    }
}

TEST(Evaluation, SameForAllEightSymmetricCopies)
{
    const std::unique_ptr<const eval::TWeights> random =
        Load(eval::EncodeWeightsFile(RandomWeights(3), "random"));
    const eval::TLoadResult shipped = eval::LoadWeights(ShippedPath());
    ASSERT_TRUE(shipped.Weights) << shipped.Error;
    for (const eval::TWeights* weights : {random.get(), shipped.Weights.get()}) {
        int differing = 0;
        for (const TPlayed& pos : RandomPositions(3000, 5)) {
            uint64_t p[ViewCount], o[ViewCount];
            Views(pos.Mover, p);
            Views(pos.Opponent, o);
            const int value = eval::Evaluate(*weights, pos.Mover, pos.Opponent);
            ASSERT_GT(value, -eval::MaxValue);
            ASSERT_LT(value, eval::MaxValue);
            for (int v = 1; v < ViewCount; ++v)
                differing += eval::Evaluate(*weights, p[v], o[v]) != value;
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(Evaluation, IsTheSumOfTheTrainingsFeatureWeights)
{
    const std::vector<int16_t> w = RandomWeights(9);
    const std::unique_ptr<const eval::TWeights> weights = Load(eval::EncodeWeightsFile(w, ""));
    const int perStage = CanonicalMaps().FeaturesPerStage;
    for (const TPlayed& pos : RandomPositions(2000, 13)) {
        const int empties = 64 - __builtin_popcountll(pos.Mover | pos.Opponent);
        const int16_t* stage = w.data() + std::size_t(StageOf(empties)) * perStage;
        uint32_t features[FeatureCount];
        Features(pos.Mover, pos.Opponent, features);
        int sum = stage[0];
        for (uint32_t f : features) {
            ASSERT_GT(f, 0u);
            ASSERT_LT(f, uint32_t(perStage));
            sum += stage[f];
        }
        ASSERT_EQ(eval::Evaluate(*weights, pos.Mover, pos.Opponent), sum);
    }
}

TEST(Evaluation, LargeSumsAreClampedInsideTheRange)
{
    std::vector<int16_t> w(std::size_t(StageCount) * CanonicalMaps().FeaturesPerStage, 32000);
    const std::unique_ptr<const eval::TWeights> high = Load(eval::EncodeWeightsFile(w, ""));
    for (int16_t& v : w) v = -32000;
    const std::unique_ptr<const eval::TWeights> low = Load(eval::EncodeWeightsFile(w, ""));
    for (const TPlayed& pos : RandomPositions(50, 17)) {
        EXPECT_EQ(eval::Evaluate(*high, pos.Mover, pos.Opponent), eval::MaxValue - 1);
        EXPECT_EQ(eval::Evaluate(*low, pos.Mover, pos.Opponent), -eval::MaxValue + 1);
    }
}

TEST(WeightsFile, TheShippedFileLoadsAndValuesTheStartEvenly)
{
    const eval::TLoadResult shipped = eval::LoadWeights(ShippedPath());
    ASSERT_TRUE(shipped.Weights) << shipped.Error;
    EXPECT_NE(shipped.Weights->Note().find("velmora-train"), std::string::npos);
    // The start is nearly even (it is a draw or close to one by every published analysis).
    const int start = eval::Evaluate(*shipped.Weights, 0x0000000810000000, 0x0000001008000000);
    EXPECT_LT(std::abs(start), 4 * eval::UnitsPerDisc);
    // A position where the mover holds every corner and edge is good for it.
    const uint64_t edges = 0xFF818181818181FF;
    EXPECT_GT(eval::Evaluate(*shipped.Weights, edges, 0x0000001818000000), 20 * eval::UnitsPerDisc);
}

TEST(WeightsFile, RefusesBadFilesWithAClearReason)
{
    const std::string good = eval::EncodeWeightsFile(RandomWeights(1), "a note");
    auto changed = [&](std::size_t at, char byte) {
        std::string s = good;
        s[at] = byte;
        return s;
    };
    auto withChecksum = [](std::string s) {
        const uint64_t sum = eval::WeightsChecksum(reinterpret_cast<const uint8_t*>(s.data()) +
                                                       eval::WeightsHeaderBytes,
                                                   s.size() - eval::WeightsHeaderBytes);
        for (int i = 0; i < 8; ++i) s[32 + i] = static_cast<char>(sum >> (8 * i));
        return s;
    };
    struct TCase {
        const char* Name;
        std::string Bytes;
        const char* Reason;
    };
    const TCase cases[] = {
        {"empty", "", "too short"},
        {"header cut", good.substr(0, eval::WeightsHeaderBytes - 1), "too short"},
        {"header only", good.substr(0, eval::WeightsHeaderBytes), "cut short"},
        {"weights cut", good.substr(0, good.size() - 1), "cut short"},
        {"a byte more", good + '\0', "after the end"},
        {"magic", changed(0, 'v'), "wrong magic"},
        {"version", changed(8, 2), "format version 2"},
        {"stages", withChecksum(changed(12, 31)), "another evaluation"},
        {"weights per stage", withChecksum(changed(16, good[16] + 1)), "another evaluation"},
        {"units", withChecksum(changed(21, 2)), "another evaluation"},
        {"note length", withChecksum(changed(27, 1)), "note too long"},
        {"a weight", changed(good.size() - 2, good[good.size() - 2] ^ 1), "checksum"},
        {"the note", changed(eval::WeightsHeaderBytes, 'A'), "checksum"},
        {"the checksum", changed(32, good[32] ^ 0x40), "checksum"},
    };
    for (const TCase& c : cases) {
        // An exact-size copy, so that a read past the end is a sanitizer's error.
        const std::unique_ptr<uint8_t[]> bytes(new uint8_t[c.Bytes.size() + (c.Bytes.empty())]);
        std::copy(c.Bytes.begin(), c.Bytes.end(), bytes.get());
        const eval::TLoadResult r = eval::LoadWeightsFromBytes(bytes.get(), c.Bytes.size());
        EXPECT_FALSE(r.Weights) << c.Name;
        EXPECT_NE(r.Error.find(c.Reason), std::string::npos) << c.Name << ": " << r.Error;
        EXPECT_EQ(r.Error.rfind("weights file: ", 0), 0u) << c.Name;
    }
    EXPECT_TRUE(Load(good));
}

TEST(WeightsFile, RefusesMissingAndUnreadableFilesByPath)
{
    const fs::path folder =
        fs::temp_directory_path() / ("velmora-weights-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string good = eval::EncodeWeightsFile(RandomWeights(2), "");
    std::ofstream((folder / "ok.dat").string(), std::ios::binary) << good;
    std::ofstream((folder / "short.dat").string(), std::ios::binary) << good.substr(0, 100);
    // Larger than any weights file may be: refused without reading it all.
    std::ofstream((folder / "large.dat").string(), std::ios::binary)
        << good << std::string(eval::MaxWeightsFileBytes + 1 - good.size(), '\0');

    EXPECT_TRUE(eval::LoadWeights((folder / "ok.dat").string()).Weights);
    const struct {
        std::string Path;
        const char* Reason;
    } cases[] = {
        {(folder / "missing.dat").string(), "cannot find"},
        {folder.string(), "cannot read"}, // a folder
        {(folder / "short.dat").string(), "cut short"},
        {(folder / "large.dat").string(), "larger than"},
    };
    for (const auto& c : cases) {
        const eval::TLoadResult r = eval::LoadWeights(c.Path);
        EXPECT_FALSE(r.Weights) << c.Path;
        EXPECT_NE(r.Error.find(c.Reason), std::string::npos) << r.Error;
        EXPECT_NE(r.Error.find(c.Path), std::string::npos) << r.Error;
    }
    fs::remove_all(folder);
}

TEST(WeightsFile, DefaultPathIsInTheProgramFolder)
{
    const char* before = std::getenv("VELMORA_PROGRAM_DIR");
    const std::string saved = before ? before : "";
    ::setenv("VELMORA_PROGRAM_DIR", "/some/folder", 1);
    EXPECT_EQ(eval::DefaultWeightsPath(), "/some/folder/veleval.dat");
    ::unsetenv("VELMORA_PROGRAM_DIR");
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(eval::DefaultWeightsPath(), (exe.parent_path() / "veleval.dat").string());
    if (before) ::setenv("VELMORA_PROGRAM_DIR", saved.c_str(), 1);
}

} // namespace
