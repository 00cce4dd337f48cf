#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct LibraryGame;

// Positions of the Standard board as bitboards (bit y * 8 + x, so bit 0 is A1 and bit 63 H8) and
// the four orientations of the board that leave the Cross start where it is. An orientation is a
// number 0 .. 3; composing two of them is the exclusive or of their numbers, and each is its own
// inverse:
//   0 the board as it is,
//   1 the reflection on the white line, (x, y) to (y, x),
//   2 the reflection on the black line, (x, y) to (7 - y, 7 - x),
//   3 the half turn, (x, y) to (7 - x, 7 - y).
namespace position {

using TBits = uint64_t;

constexpr int SquareCount = 64;
constexpr int OrientationCount = 4;
constexpr int StartDiscs = 4;
// A position of a game has 4 + ply discs, so at most 60 plies follow the start.
constexpr int MaxPly = 60;

// Side to move as the index keys it: 1 black, 2 white, 0 when neither side can move (the game is
// over and whose turn it would be says nothing about the position).
struct TPosition {
    TBits Black = 0;
    TBits White = 0;
    int Side = 0;
};

TBits Orient(TBits bits, int orientation);
TPosition Orient(const TPosition& p, int orientation);
// Where a square (0 .. 63) goes; any other value comes back unchanged.
int OrientSquare(int square, int orientation);

TPosition StartPosition();
// The squares where colour (1 or 2) may play.
TBits LegalMoves(const TPosition& p, int colour);
// Plays square for colour; false when the rules refuse it (p unchanged).
bool Play(TPosition& p, int square, int colour);
// The side to move after colour played, or the side given for a loaded position: colour's
// opponent when it can move, else colour when it can, else 0.
int NextSide(const TPosition& p, int colour);
// A position from 64 cells (y * 8 + x; 1 black, 2 white, anything else empty) with sideToMove to
// move, which gives way as NextSide does to the side that can move.
TPosition FromCells(const int32_t* cells, int sideToMove);

// The orientation that turns p into its smallest image (black's discs first, then white's), the
// first one in orientation order when several give that image.
int CanonicalOrientation(const TPosition& p);
// The orientations that leave p as it is (always containing 0), one bit per orientation.
unsigned Symmetries(const TPosition& p);

// An array sized once for the most it may hold whose elements stay unwritten until used, so that
// the room nobody writes costs no memory (the system maps such pages only when touched).
template <class T> class TRoomyArray {
public:
    void Reserve(size_t capacity)
    {
        Data.reset(capacity > 0 ? new T[capacity] : nullptr);
        Count = 0;
    }
    void Resize(size_t count) { Count = count; } // within the room reserved
    void PushBack(T value) { Data[Count++] = value; }
    size_t Size() const { return Count; }
    T* Begin() { return Data.get(); }
    const T* Begin() const { return Data.get(); }
    const T* End() const { return Data.get() + Count; }
    T& operator[](size_t i) { return Data[i]; }
    const T& operator[](size_t i) const { return Data[i]; }

private:
    std::unique_ptr<T[]> Data;
    size_t Count = 0;
};

struct TBuildRow;
struct TReplay;

// Every position of every game of a library, grouped by position up to orientation. Built once
// from the games in their final order; a game is referred to by its index in that array.
//
// The positions reached after ply moves form bucket ply. Within a bucket each distinct position
// (in its canonical orientation, with its side to move) is keyed by the top 32 bits of a 64-bit
// fingerprint; the keys are sorted, and key i owns the entries Starts[i] .. Starts[i + 1] - 1,
// each a game index times four plus the orientation that turns the game's position into the
// canonical one, in ascending game order: 8 bytes per distinct position and 4 per position.
// While a bucket is built every group is checked against the positions themselves: should two
// different positions share a key, each gets a group of its own in a small side table found by
// the key and the position. A lookup replays one game of the group it finds, so a position that
// merely shares a key with a stored one finds nothing.
//
// Replaying a game stops at its first move the rules refuse or that names no square; the games'
// move counts up to there are kept (PlayedMoves).
class TPositionIndex {
public:
    // The games of one position: entries as described above.
    struct TMatch {
        const uint32_t* Begin = nullptr;
        const uint32_t* End = nullptr;
        size_t Size() const { return static_cast<size_t>(End - Begin); }
    };

    // threads 0 chooses by the number of games and the processor; the index is the same for any.
    // Fewer key bits (at least 6) put more positions in the side table, which is how the tests
    // reach it; the answers are the same.
    static constexpr int MaxKeyBits = 32;
    void Build(const std::vector<LibraryGame>& games, int threads = 0, int keyBits = MaxKeyBits);
    void Clear();
    bool Built() const { return IsBuilt; }

    // The games through p in its canonical orientation (p must be canonical: see
    // CanonicalOrientation). The games are those Build was given; they must not change.
    TMatch Find(const TPosition& canonical) const;
    // The moves of game (by index) that the rules accept from the start.
    int PlayedMoves(size_t game) const { return Played[game]; }

    size_t PositionCount() const { return Entries.Size() + SplitEntries.size(); }
    size_t DistinctCount() const { return Keys.Size() + Split.size(); }
    // The positions kept in the side table.
    size_t SideTableCount() const { return Split.size(); }
    // The memory the index uses (the room it reserved and never wrote takes none).
    size_t MemoryBytes() const;

private:
    struct TSplitGroup {
        int Ply;
        uint32_t Key;
        TPosition Position;
        uint32_t Start; // into SplitEntries
        uint32_t End;
    };

    static bool OnePosition(const std::vector<TBuildRow>& rows, size_t first, size_t last,
                            const std::vector<TReplay>& replays);
    void AddSplitGroups(const std::vector<TBuildRow>& rows, size_t first, size_t last, int ply,
                        const std::vector<TReplay>& replays);
    // A game's position after ply moves, turned by the entry's orientation.
    TPosition GamePosition(uint32_t entry, int ply) const;

    // The index keeps the top bits of a position's fingerprint; within one bucket two positions
    // share them only now and then, and the side table takes those.
    uint32_t ShortKey(uint64_t fingerprint) const
    {
        return static_cast<uint32_t>(fingerprint >> (64 - KeyBits));
    }

    const std::vector<LibraryGame>* Games = nullptr;
    int KeyBits = MaxKeyBits;

    TRoomyArray<uint32_t> Keys;
    TRoomyArray<uint32_t> Starts; // one more than Keys
    TRoomyArray<uint32_t> Entries;
    std::array<uint32_t, MaxPly + 2> BucketKeys{}; // bucket ply owns Keys[BucketKeys[ply] ..]
    std::vector<TSplitGroup> Split;                // in bucket and key order
    struct TSplitOrder {
        bool operator()(const TSplitGroup& g, std::pair<int, uint32_t> k) const
        {
            return std::pair{g.Ply, g.Key} < k;
        }
        bool operator()(std::pair<int, uint32_t> k, const TSplitGroup& g) const
        {
            return k < std::pair{g.Ply, g.Key};
        }
    };
    std::vector<uint32_t> SplitEntries;
    std::vector<uint8_t> Played;
    bool IsBuilt = false;
};

// The key of a position in the index.
uint64_t Fingerprint(const TPosition& p);

} // namespace position
