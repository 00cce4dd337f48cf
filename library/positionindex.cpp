#include "library/positionindex.h"

#include "engine/endgame_bits.h"
#include "library/gamelibrary.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace position {

// One position of one game while a bucket is built.
struct TBuildRow {
    uint64_t Key;
    uint32_t Entry; // game * 4 + orientation
};

// A game being replayed: its position, the side to move there, and the flips of its next move
// for that side when they are already known (0 when not).
struct TReplay {
    TPosition Now;
    TBits NextFlips = 0;
};

namespace {

constexpr int Black = 1;
constexpr int White = 2;
constexpr TBits ColumnA = 0x0101010101010101;
constexpr TBits ColumnH = 0x8080808080808080;
constexpr int NoSquare = TGameLibrary::NoMove;

TBits Bit(int square)
{
    return TBits{1} << square;
}

// (x, y) to (y, x): three exchanges of blocks across the diagonal, halving the block each time.
TBits OnWhiteLine(TBits b)
{
    TBits t = 0x0F0F0F0F00000000 & (b ^ (b << 28));
    b ^= t ^ (t >> 28);
    t = 0x3333000033330000 & (b ^ (b << 14));
    b ^= t ^ (t >> 14);
    t = 0x5500550055005500 & (b ^ (b << 7));
    b ^= t ^ (t >> 7);
    return b;
}

// (x, y) to (7 - y, 7 - x), the same exchanges across the other diagonal.
TBits OnBlackLine(TBits b)
{
    TBits t = b ^ (b << 36);
    b ^= 0xF0F0F0F00F0F0F0F & (t ^ (b >> 36));
    t = 0xCCCC0000CCCC0000 & (b ^ (b << 18));
    b ^= t ^ (t >> 18);
    t = 0xAA00AA00AA00AA00 & (b ^ (b << 9));
    b ^= t ^ (t >> 9);
    return b;
}

// Bit i to bit 63 - i.
TBits HalfTurn(TBits b)
{
    b = ((b >> 1) & 0x5555555555555555) | ((b & 0x5555555555555555) << 1);
    b = ((b >> 2) & 0x3333333333333333) | ((b & 0x3333333333333333) << 2);
    b = ((b >> 4) & 0x0F0F0F0F0F0F0F0F) | ((b & 0x0F0F0F0F0F0F0F0F) << 4);
    return __builtin_bswap64(b);
}

TBits& Own(TPosition& p, int colour)
{
    return colour == Black ? p.Black : p.White;
}
TBits Own(const TPosition& p, int colour)
{
    return colour == Black ? p.Black : p.White;
}

// The discs of colour's opponent that a move on the empty square would turn.
TBits FlipsOf(const TPosition& p, int square, int colour)
{
    return endgame::bits::Flips(square, Own(p, colour), Own(p, 3 - colour));
}

bool Empty(const TPosition& p, int square)
{
    return ((p.Black | p.White) & Bit(square)) == 0;
}

void Apply(TPosition& p, int square, int colour, TBits flips)
{
    Own(p, colour) |= flips | Bit(square);
    Own(p, 3 - colour) &= ~flips;
}

// splitmix64's finaliser, a bijection of 64 bits that spreads every input bit.
uint64_t Mix(uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9;
    x ^= x >> 27;
    x *= 0x94D049BB133111EB;
    return x ^ (x >> 31);
}

inline uint64_t KeyOf(const TPosition& p)
{
    return Mix(p.Black + Mix(p.White ^ (0x9E3779B97F4A7C15 * static_cast<uint64_t>(p.Side + 1))));
}

bool SamePosition(const TPosition& a, const TPosition& b)
{
    return a.Black == b.Black && a.White == b.White && a.Side == b.Side;
}

int PlyOf(const TPosition& p)
{
    return std::popcount(p.Black | p.White) - StartDiscs;
}

using TRow = TBuildRow;

int StoredMove(const LibraryGame& game, int ply)
{
    return ply < TGameLibrary::MaxGameMoves ? game.Moves[ply] : NoSquare;
}

// The side to move after mover played, found from the game's next move where that answers it: an
// opponent who can play it can move, so the turn is theirs. Leaves the next move's flips in r.
void SettleSide(TReplay& r, int mover, int nextMove)
{
    const int opponent = 3 - mover;
    if (nextMove < SquareCount && Empty(r.Now, nextMove)) {
        const TBits flips = FlipsOf(r.Now, nextMove, opponent);
        if (flips != 0) {
            r.Now.Side = opponent;
            r.NextFlips = flips;
            return;
        }
    }
    r.Now.Side = NextSide(r.Now, mover);
    r.NextFlips = 0;
}

// Plays the game's move of this ply; false when the game ends before it.
bool Advance(TReplay& r, const LibraryGame& game, int ply)
{
    const int side = r.Now.Side;
    const int square = StoredMove(game, ply);
    if (side == 0 || square >= SquareCount || !Empty(r.Now, square)) return false;
    TBits flips = r.NextFlips;
    if (flips == 0) flips = FlipsOf(r.Now, square, side);
    if (flips == 0) return false;
    Apply(r.Now, square, side, flips);
    SettleSide(r, side, StoredMove(game, ply + 1));
    return true;
}

TReplay StartReplay(const LibraryGame& game)
{
    TReplay r;
    r.Now = StartPosition();
    SettleSide(r, White, StoredMove(game, 0));
    return r;
}

// The canonical image of p and the orientation that gives it, as CanonicalOrientation finds it.
// Which image is smallest is a coin toss for the branch predictor, so it is chosen by masks.
inline int CanonicalImage(const TPosition& p, TPosition& image)
{
    TBits black = p.Black, white = p.White;
    int best = 0;
    const auto consider = [&](TBits b, TBits w, int o) {
        const bool smaller = b < black || (b == black && w < white);
        const TBits take = TBits{0} - static_cast<TBits>(smaller);
        black = (b & take) | (black & ~take);
        white = (w & take) | (white & ~take);
        best = smaller ? o : best;
    };
    consider(OnWhiteLine(p.Black), OnWhiteLine(p.White), 1);
    consider(OnBlackLine(p.Black), OnBlackLine(p.White), 2);
    consider(HalfTurn(p.Black), HalfTurn(p.White), 3);
    image = {black, white, p.Side};
    return best;
}

// Stable; for the few rows of one bin.
void InsertionSort(TRow* first, TRow* last)
{
    for (TRow* i = first + 1; i < last; ++i) {
        const TRow row = *i;
        TRow* j = i;
        for (; j > first && row.Key < (j - 1)->Key; --j) *j = *(j - 1);
        *j = row;
    }
}

// Sorts n rows by key, keeping rows of equal key in their order (ascending games): a counting pass
// on the key's bits below the first skippedBits (which all rows share), then each small bin by
// itself. scratch holds n rows.
void SortRows(TRow* rows, size_t n, TRow* scratch, int skippedBits, std::vector<uint32_t>& bins)
{
    if (n < 2) return;
    const int bits = std::clamp(static_cast<int>(std::bit_width(n)), 4, 16);
    const int shift = 64 - skippedBits - bits;
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    bins.assign((size_t{1} << bits) + 1, 0);
    for (size_t i = 0; i < n; ++i) ++bins[((rows[i].Key >> shift) & mask) + 1];
    for (size_t i = 1; i < bins.size(); ++i) bins[i] += bins[i - 1];
    for (size_t i = 0; i < n; ++i) scratch[bins[(rows[i].Key >> shift) & mask]++] = rows[i];
    // Each bin's count has moved its start to the next bin's: bins[b] now ends bin b.
    const auto byKey = [](const TRow& a, const TRow& b) { return a.Key < b.Key; };
    constexpr ptrdiff_t SmallBin = 16;
    uint32_t begin = 0;
    for (size_t b = 0; b + 1 < bins.size(); ++b) {
        TRow* first = scratch + begin;
        TRow* last = scratch + bins[b];
        begin = bins[b];
        // A large bin is mostly one position's games, already in order.
        if (last - first <= SmallBin)
            InsertionSort(first, last);
        else if (!std::is_sorted(first, last, byKey))
            std::stable_sort(first, last, byKey);
    }
    std::copy(scratch, scratch + n, rows);
}

// A few helper threads for the length of one build, so that its many short steps do not each
// start threads of their own. Run(parts, job) does job(part) for parts 0 .. parts - 1 on the
// helpers and the caller's thread, each taking the next part left, and returns when every part is
// done: a helper the system runs late finds the parts taken and waits for the next step.
class TCrew {
public:
    explicit TCrew(int threads)
    {
        for (int t = 1; t < threads; ++t) Helpers.emplace_back([this] { Serve(); });
    }
    ~TCrew()
    {
        {
            const std::lock_guard<std::mutex> hold(Lock);
            Closing = true;
        }
        Wake.notify_all();
        for (std::thread& h : Helpers) h.join();
    }
    TCrew(const TCrew&) = delete;
    TCrew& operator=(const TCrew&) = delete;

    template <class Job> void Run(int parts, const Job& job)
    {
        if (Helpers.empty()) {
            for (int part = 0; part < parts; ++part) job(part);
            return;
        }
        auto step = std::make_shared<TStep>();
        step->Job = [&job](int part) { job(part); };
        step->Parts = parts;
        {
            const std::lock_guard<std::mutex> hold(Lock);
            Current = step;
        }
        Wake.notify_all();
        Work(*step);
        std::unique_lock<std::mutex> hold(Lock);
        Done.wait(hold, [&] { return step->Finished == parts; });
    }

private:
    struct TStep {
        std::function<void(int)> Job;
        int Parts = 0;
        std::atomic<int> Next{0};
        int Finished = 0; // under Lock
    };

    void Work(TStep& step)
    {
        for (int part = step.Next++; part < step.Parts; part = step.Next++) {
            step.Job(part);
            const std::lock_guard<std::mutex> hold(Lock);
            if (++step.Finished == step.Parts) Done.notify_all();
        }
    }
    void Serve()
    {
        std::shared_ptr<TStep> seen;
        for (;;) {
            std::shared_ptr<TStep> step;
            {
                std::unique_lock<std::mutex> hold(Lock);
                Wake.wait(hold, [&] { return Closing || Current != seen; });
                if (Closing) return;
                step = seen = Current;
            }
            Work(*step);
        }
    }

    std::vector<std::thread> Helpers;
    std::mutex Lock;
    std::condition_variable Wake, Done;
    std::shared_ptr<TStep> Current;
    bool Closing = false;
};

} // namespace

TBits Orient(TBits bits, int orientation)
{
    switch (orientation & 3) {
    case 1:
        return OnWhiteLine(bits);
    case 2:
        return OnBlackLine(bits);
    case 3:
        return HalfTurn(bits);
    default:
        return bits;
    }
}

TPosition Orient(const TPosition& p, int orientation)
{
    return {Orient(p.Black, orientation), Orient(p.White, orientation), p.Side};
}

int OrientSquare(int square, int orientation)
{
    if (square < 0 || square >= SquareCount) return square;
    const int x = square % 8, y = square / 8;
    switch (orientation & 3) {
    case 1:
        return x * 8 + y;
    case 2:
        return (7 - x) * 8 + (7 - y);
    case 3:
        return (7 - y) * 8 + (7 - x);
    default:
        return square;
    }
}

TPosition StartPosition()
{
    // D4 and E5 white, E4 and D5 black; black moves first.
    return {Bit(3 * 8 + 4) | Bit(4 * 8 + 3), Bit(3 * 8 + 3) | Bit(4 * 8 + 4), Black};
}

TBits LegalMoves(const TPosition& p, int colour)
{
    const TBits own = Own(p, colour), other = Own(p, 3 - colour);
    const TBits empty = ~(p.Black | p.White);
    // Each direction as a shift and the column its wrapped bits would land in.
    struct TStep {
        int Shift; // positive: towards higher bits
        TBits Keep;
    };
    static constexpr TStep Steps[8] = {{1, ~ColumnA},   {-1, ~ColumnH}, {8, ~TBits{0}},
                                       {-8, ~TBits{0}}, {9, ~ColumnA},  {7, ~ColumnH},
                                       {-7, ~ColumnA},  {-9, ~ColumnH}};
    TBits moves = 0;
    for (const TStep& s : Steps) {
        const auto step = [&s](TBits b) {
            return (s.Shift > 0 ? b << s.Shift : b >> -s.Shift) & s.Keep;
        };
        TBits run = step(own) & other;
        for (int i = 0; i < 5; ++i) run |= step(run) & other;
        moves |= step(run) & empty;
    }
    return moves;
}

bool Play(TPosition& p, int square, int colour)
{
    if (square < 0 || square >= SquareCount || !Empty(p, square)) return false;
    const TBits flips = FlipsOf(p, square, colour);
    if (flips == 0) return false;
    Apply(p, square, colour, flips);
    return true;
}

int NextSide(const TPosition& p, int colour)
{
    if (LegalMoves(p, 3 - colour) != 0) return 3 - colour;
    if (LegalMoves(p, colour) != 0) return colour;
    return 0;
}

TPosition FromCells(const int32_t* cells, int sideToMove)
{
    TPosition p;
    for (int i = 0; i < SquareCount; ++i) {
        if (cells[i] == Black) p.Black |= Bit(i);
        if (cells[i] == White) p.White |= Bit(i);
    }
    const int preferred = sideToMove == White ? White : Black;
    p.Side = NextSide(p, 3 - preferred);
    return p;
}

int CanonicalOrientation(const TPosition& p)
{
    TPosition image;
    return CanonicalImage(p, image);
}

unsigned Symmetries(const TPosition& p)
{
    unsigned fixed = 1;
    for (int o = 1; o < OrientationCount; ++o)
        if (SamePosition(Orient(p, o), p)) fixed |= 1u << o;
    return fixed;
}

uint64_t Fingerprint(const TPosition& p)
{
    return KeyOf(p);
}

void TPositionIndex::Clear()
{
    *this = TPositionIndex();
}

// Building spreads over a few threads, each on its own slice of the games or of the key space,
// so that a large library still indexes within its load. The result does not depend on the
// number of threads.
namespace {
constexpr int PartBits = 6;
constexpr int PartCount = 1 << PartBits;
// Below this many games one thread does it all.
constexpr size_t ParallelGames = 20000;
constexpr int MaxThreads = 8;

int BuildThreads(size_t games)
{
    if (games < ParallelGames) return 1;
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MaxThreads);
}

// The canonical image an entry stands for, from its game's replay.
TPosition EntryImage(const std::vector<TReplay>& replays, uint32_t entry)
{
    return Orient(replays[entry / OrientationCount].Now,
                  static_cast<int>(entry % OrientationCount));
}

size_t PartOf(uint64_t key)
{
    return static_cast<size_t>(key >> (64 - PartBits));
}

// One part of the key space in one bucket: its rows sorted, and what it adds to the index.
struct TPart {
    size_t Begin = 0, End = 0;  // its rows
    size_t Keys = 0;            // groups of one position
    size_t Entries = 0;         // their rows
    std::vector<size_t> Mixed;  // starts of the runs of one key that hold several positions
    std::vector<uint32_t> Bins; // sorting space
};
} // namespace

void TPositionIndex::Build(const std::vector<LibraryGame>& games, int threadsWanted, int keyBits)
{
    Clear();
    KeyBits = std::clamp(keyBits, PartBits, MaxKeyBits);
    Games = &games;
    Played.assign(games.size(), 0);
    const int threads = threadsWanted > 0 ? threadsWanted : BuildThreads(games.size());
    const int chunks = threads > 1 ? PartCount : 1; // slices of the games still going
    TCrew crew(threads);
    std::vector<TReplay> replays(games.size());
    crew.Run(chunks, [&](int c) {
        for (size_t g = games.size() * c / chunks; g < games.size() * (c + 1) / chunks; ++g)
            replays[g] = StartReplay(games[g]);
    });
    // The games still going, in ascending order, so every group lists its games in order.
    std::vector<uint32_t> going(games.size());
    for (size_t g = 0; g < going.size(); ++g) going[g] = static_cast<uint32_t>(g);

    size_t storedPositions = 0;
    for (const LibraryGame& game : games)
        storedPositions +=
            static_cast<size_t>(
                std::find(game.Moves, game.Moves + TGameLibrary::MaxGameMoves, NoSquare) -
                game.Moves) +
            1;
    // Refused moves can only make it fewer.
    Entries.Reserve(storedPositions);
    Keys.Reserve(storedPositions);
    Starts.Reserve(storedPositions + 1);

    std::vector<TRow> rows, scratch;
    std::vector<uint8_t> goesOn;
    std::vector<std::array<size_t, PartCount>> partCounts(chunks);
    std::vector<TPart> parts(PartCount);
    for (int ply = 0; ply <= MaxPly; ++ply) {
        BucketKeys[ply] = static_cast<uint32_t>(Keys.Size());
        const size_t n = going.size();
        const auto chunkBegin = [&](int c) { return n * c / chunks; };
        rows.resize(n);
        scratch.resize(n);
        // Each slice keys its games' positions and counts them by part of the key space.
        crew.Run(chunks, [&](int c) {
            partCounts[c].fill(0);
            for (size_t i = chunkBegin(c); i < chunkBegin(c + 1); ++i) {
                const uint32_t g = going[i];
                TPosition image;
                const int o = CanonicalImage(replays[g].Now, image);
                scratch[i] = {KeyOf(image), g * OrientationCount + static_cast<uint32_t>(o)};
                ++partCounts[c][PartOf(scratch[i].Key)];
            }
        });
        // Every part gathers its rows, slice by slice so the games stay in order.
        std::vector<std::array<size_t, PartCount>> next(chunks);
        size_t at = 0;
        for (int p = 0; p < PartCount; ++p) {
            parts[p].Begin = at;
            for (int c = 0; c < chunks; ++c) {
                next[c][p] = at;
                at += partCounts[c][p];
            }
            parts[p].End = at;
        }
        crew.Run(chunks, [&](int c) {
            for (size_t i = chunkBegin(c); i < chunkBegin(c + 1); ++i)
                rows[next[c][PartOf(scratch[i].Key)]++] = scratch[i];
        });
        // Each part sorts its rows and checks that every key stands for one position.
        crew.Run(PartCount, [&](int p) {
            TPart& part = parts[p];
            SortRows(rows.data() + part.Begin, part.End - part.Begin, scratch.data() + part.Begin,
                     PartBits, part.Bins);
            part.Keys = part.Entries = 0;
            part.Mixed.clear();
            for (size_t first = part.Begin; first < part.End;) {
                size_t last = first + 1;
                while (last < part.End && ShortKey(rows[last].Key) == ShortKey(rows[first].Key))
                    ++last;
                if (OnePosition(rows, first, last, replays)) {
                    ++part.Keys;
                    part.Entries += last - first;
                } else {
                    part.Mixed.push_back(first);
                }
                first = last;
            }
        });
        // Then each writes its groups at its place.
        size_t keyAt = Keys.Size(), entryAt = Entries.Size();
        std::array<size_t, PartCount> keyStart{}, entryStart{};
        for (int p = 0; p < PartCount; ++p) {
            keyStart[p] = keyAt;
            entryStart[p] = entryAt;
            keyAt += parts[p].Keys;
            entryAt += parts[p].Entries;
        }
        Keys.Resize(keyAt);
        Starts.Resize(keyAt);
        Entries.Resize(entryAt);
        crew.Run(PartCount, [&](int p) {
            const TPart& part = parts[p];
            size_t k = keyStart[p], e = entryStart[p];
            auto mixed = part.Mixed.begin();
            for (size_t first = part.Begin; first < part.End;) {
                size_t last = first + 1;
                while (last < part.End && ShortKey(rows[last].Key) == ShortKey(rows[first].Key))
                    ++last;
                if (mixed != part.Mixed.end() && *mixed == first) {
                    ++mixed;
                } else {
                    Keys[k] = ShortKey(rows[first].Key);
                    Starts[k++] = static_cast<uint32_t>(e);
                    for (size_t i = first; i < last; ++i) Entries[e++] = rows[i].Entry;
                }
                first = last;
            }
        });
        for (const TPart& part : parts) {
            for (const size_t first : part.Mixed) {
                size_t last = first + 1;
                while (last < part.End && ShortKey(rows[last].Key) == ShortKey(rows[first].Key))
                    ++last;
                AddSplitGroups(rows, first, last, ply, replays);
            }
        }

        // The games move on by one move; those that end here drop out.
        goesOn.assign(n, 0);
        crew.Run(chunks, [&](int c) {
            for (size_t i = chunkBegin(c); i < chunkBegin(c + 1); ++i) {
                const uint32_t g = going[i];
                if (!Advance(replays[g], games[g], ply)) continue;
                Played[g] = static_cast<uint8_t>(ply + 1);
                goesOn[i] = 1;
            }
        });
        size_t kept = 0;
        for (size_t i = 0; i < n; ++i)
            if (goesOn[i]) going[kept++] = going[i];
        going.resize(kept);
    }
    BucketKeys[MaxPly + 1] = static_cast<uint32_t>(Keys.Size());
    Starts.PushBack(static_cast<uint32_t>(Entries.Size()));
    IsBuilt = true;
}

// Whether the rows first .. last - 1, which share a key, all stand for one position.
bool TPositionIndex::OnePosition(const std::vector<TBuildRow>& rows, size_t first, size_t last,
                                 const std::vector<TReplay>& replays)
{
    if (last - first < 2) return true;
    const TPosition image = EntryImage(replays, rows[first].Entry);
    for (size_t i = first + 1; i < last; ++i)
        if (!SamePosition(EntryImage(replays, rows[i].Entry), image)) return false;
    return true;
}

// Two positions behind one key: each gets its own group, found by the key and the position.
void TPositionIndex::AddSplitGroups(const std::vector<TBuildRow>& rows, size_t first, size_t last,
                                    int ply, const std::vector<TReplay>& replays)
{
    std::vector<std::pair<TPosition, uint32_t>> run;
    for (size_t i = first; i < last; ++i)
        run.emplace_back(EntryImage(replays, rows[i].Entry), rows[i].Entry);
    std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& b) {
        if (a.first.Black != b.first.Black) return a.first.Black < b.first.Black;
        if (a.first.White != b.first.White) return a.first.White < b.first.White;
        return a.first.Side < b.first.Side;
    });
    for (size_t i = 0; i < run.size();) {
        TSplitGroup group{ply, ShortKey(rows[first].Key), run[i].first,
                          static_cast<uint32_t>(SplitEntries.size()), 0};
        for (; i < run.size() && SamePosition(run[i].first, group.Position); ++i)
            SplitEntries.push_back(run[i].second);
        group.End = static_cast<uint32_t>(SplitEntries.size());
        Split.push_back(group);
    }
}

TPositionIndex::TMatch TPositionIndex::Find(const TPosition& canonical) const
{
    const int ply = PlyOf(canonical);
    if (!IsBuilt || ply < 0 || ply > MaxPly) return {};
    const uint32_t key = ShortKey(KeyOf(canonical));
    const uint32_t* first = Keys.Begin() + BucketKeys[ply];
    const uint32_t* last = Keys.Begin() + BucketKeys[ply + 1];
    const auto at = std::lower_bound(first, last, key);
    if (at != last && *at == key) {
        const size_t i = static_cast<size_t>(at - Keys.Begin());
        const TMatch match{Entries.Begin() + Starts[i], Entries.Begin() + Starts[i + 1]};
        // Every game of a group shares its position; one replayed tells whether it is this one.
        return SamePosition(GamePosition(*match.Begin, ply), canonical) ? match : TMatch{};
    }
    // The side table is in bucket and key order, as the buckets were built.
    const auto shared =
        std::equal_range(Split.begin(), Split.end(), std::pair{ply, key}, TSplitOrder());
    for (auto group = shared.first; group != shared.second; ++group)
        if (SamePosition(group->Position, canonical))
            return {SplitEntries.data() + group->Start, SplitEntries.data() + group->End};
    return {};
}

TPosition TPositionIndex::GamePosition(uint32_t entry, int ply) const
{
    const LibraryGame& game = (*Games)[entry / OrientationCount];
    TReplay r = StartReplay(game);
    for (int i = 0; i < ply; ++i) Advance(r, game, i);
    return Orient(r.Now, static_cast<int>(entry % OrientationCount));
}

size_t TPositionIndex::MemoryBytes() const
{
    return Keys.Size() * sizeof(uint32_t) + Starts.Size() * sizeof(uint32_t) +
           Entries.Size() * sizeof(uint32_t) + Played.capacity() +
           Split.capacity() * sizeof(TSplitGroup) + SplitEntries.capacity() * sizeof(uint32_t);
}

} // namespace position
