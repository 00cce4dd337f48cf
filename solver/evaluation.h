#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The static evaluation of an 8 x 8 position: the expected final disc difference for the side to
// move, learned from the WTHOR games by tools/velmora-train.
//
// It is a sum of pattern weights: lines, diagonals, the edges with their X squares and the corner
// blocks, each pattern's weight looked up by the states of its squares, over every copy of the
// pattern on the board (the board's eight symmetries), and a weight for each side's number of legal
// moves, with one set of weights per game stage (two numbers of empty squares each). Symmetric
// copies share their weights, so a position and its seven mirrored and rotated copies get the same
// value exactly.
//
// Driving it: load a weights file once (LoadWeights; the program's is DefaultWeightsPath()), then
// call Evaluate from any number of threads on the shared, immutable weights.
namespace eval {

// Values are fixed point: UnitsPerDisc units per disc of final disc difference, side to move's
// view.
inline constexpr int UnitsPerDisc = 256;
inline constexpr int MaxValue = 64 * UnitsPerDisc;

inline constexpr int StageCount = 30;   // the stages: two numbers of empty squares each
inline constexpr int PatternTypes = 11; // solver/evaluation_patterns.h gives them

// The loaded weights, immutable once loaded; shared by any number of threads. Per stage a bias and,
// per pattern type, a table over every index of the type (the weight a class of mirrored indices
// shares copied to each of them, so that a lookup needs no class number).
class TWeights {
public:
    struct TStage {
        int Bias = 0;
        const int16_t* Table[PatternTypes] = {};
        const int16_t* Mobility = nullptr; // the mover's by number of moves, then the opponent's
    };

    TWeights(const TWeights&) = delete;
    TWeights& operator=(const TWeights&) = delete;

    const TStage& Stage(int stage) const { return Stages[stage]; }
    // What the training wrote about itself (games, labels, seed).
    const std::string& Note() const { return Text; }
    // The bytes the tables take.
    std::size_t TableBytes() const { return Storage.size() * sizeof(int16_t); }

private:
    // Only the loader makes weights, from a file it has checked: stageWeights holds per stage the
    // bias and every class's weight, as the weights file does (solver/weightsfile.h).
    friend struct TLoadResult LoadWeightsFromBytes(const uint8_t* data, std::size_t size);
    TWeights(const std::vector<int16_t>& stageWeights, std::string note);

    std::vector<int16_t> Storage;
    TStage Stages[StageCount];
    std::string Text;
};

struct TLoadResult {
    std::unique_ptr<const TWeights> Weights;
    std::string Error; // empty on success
};

// A missing, unreadable, short, damaged or foreign file gives no weights and an Error that says
// which; nothing is ever read past the data given.
TLoadResult LoadWeights(const std::string& path);
TLoadResult LoadWeightsFromBytes(const uint8_t* data, std::size_t size);

// "veleval.dat" in the program folder: the running executable's folder, or VELMORA_PROGRAM_DIR when
// that is set and not empty.
std::string DefaultWeightsPath();

// The position from the side to move (mover's discs, opponent's discs, bit y * 8 + x, a1 = bit 0,
// as solver/exactsolver.h). Same for all 8 symmetric copies. Clamped to (-MaxValue, MaxValue).
// Thread-safe (const).
int Evaluate(const TWeights& weights, uint64_t mover, uint64_t opponent);

} // namespace eval
