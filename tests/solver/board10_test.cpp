#include "engine/gameboard.h"
#include "solver/board10.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The 10 x 10 bitboards held to the rules of TGameBoard: every legal move and every move's flips
// on the positions of random games on both boards and all setups, and on random fillings, whose
// crowded edges and corners reach lines a game rarely does.
namespace {

using namespace exact::board10;
using exact::detail::TBoardOcto;
using exact::detail::TBoardPerfect;

struct TBitPosition {
    TBits Black = 0, White = 0;
};

TBitPosition BitsAt(const TGameBoard& board, int n)
{
    TBitPosition b;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const int v = board.CellAt(n, x, y);
            if (v == 1) b.Black |= BitAt(x, y);
            if (v == 2) b.White |= BitAt(x, y);
        }
    return b;
}

TBits MoverOf(const TBitPosition& b, int colour)
{
    return colour == 1 ? b.Black : b.White;
}

TBits Legal(bool octo, TBits p, TBits o)
{
    return octo ? TBoardOcto::Moves(p, o) : TBoardPerfect::Moves(p, o);
}

std::string Where(int variant, int x, int y, int colour)
{
    return "variant " + std::to_string(variant) + " square " + char('a' + x) +
           std::to_string(y + 1) + " colour " + std::to_string(colour);
}

// Checks the legal moves and every move's flips of colour at the board's current position.
void CheckPosition(TGameBoard& board, int colour)
{
    const int variant = board.GetVariant();
    const bool octo = variant == 2;
    const int n = board.GetCurrent();
    const TBitPosition before = BitsAt(board, n);
    const TBits p = MoverOf(before, colour), o = MoverOf(before, 3 - colour);
    const TBits legal = Legal(octo, p, o);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const bool expected = board.CanPlay(x, y, colour);
            ASSERT_EQ(expected, Any(legal & BitAt(x, y))) << Where(variant, x, y, colour);
            if (!expected) continue;
            ASSERT_EQ(board.PlayMove(x, y, colour), 1 + Count(Flips(y * Stride + x, p, o)));
            const TBitPosition after = BitsAt(board, n + 1);
            const TBits flips = Flips(y * Stride + x, p, o);
            ASSERT_TRUE(MoverOf(after, colour) == (p | flips | BitAt(x, y)))
                << Where(variant, x, y, colour);
            ASSERT_TRUE(MoverOf(after, 3 - colour) == (o & ~flips)) << Where(variant, x, y, colour);
            board.GoBack();
        }
}

TEST(Board10, MovesAndFlipsFollowTheRulesInRandomGames)
{
    std::mt19937 random(20);
    TGameBoard board;
    for (int variant = 1; variant <= 2; ++variant)
        for (int setup = 0; setup <= 2; ++setup)
            for (int game = 0; game < 12; ++game) {
                board.NewGame(variant, setup);
                while (!board.IsGameOver() && board.GetCurrent() < TGameBoard::MaxMoves) {
                    const int colour = board.SideToMove();
                    std::vector<int> moves;
                    if (setup == 2 && board.GetCurrent() < 4) {
                        // The placement of the Original setup: four discs in the centre block.
                        for (int c : {44, 45, 54, 55})
                            if (board.CellAt(board.GetCurrent(), c % Side, c / Side) == 0)
                                moves.push_back(c);
                    } else {
                        for (int sq = 0; sq < SquareCount; ++sq)
                            if (board.CanPlay(sq % Side, sq / Side, colour)) moves.push_back(sq);
                        CheckPosition(board, colour);
                        CheckPosition(board, 3 - colour);
                        if (HasFatalFailure()) return;
                    }
                    ASSERT_FALSE(moves.empty());
                    const int sq = moves[random() % moves.size()];
                    ASSERT_GT(board.PlayMove(sq % Side, sq / Side, colour), 0);
                }
                // The end: neither side has a move, and the bitboards agree.
                const TBitPosition end = BitsAt(board, board.GetCurrent());
                EXPECT_FALSE(Any(Legal(variant == 2, end.Black, end.White)));
                EXPECT_FALSE(Any(Legal(variant == 2, end.White, end.Black)));
            }
}

TEST(Board10, MovesAndFlipsFollowTheRulesOnRandomFillings)
{
    std::mt19937 random(10);
    TGameBoard board;
    int32_t cells[TGameBoard::MaxCells];
    for (int variant = 1; variant <= 2; ++variant)
        for (int filling = 0; filling < 150; ++filling) {
            // From nearly empty to nearly full, so that long runs meet the edges.
            const int emptyPercent = 5 + filling % 10 * 8;
            for (int& c : cells) c = int(random() % 100) < emptyPercent ? 0 : 1 + int(random() % 2);
            board.LoadBoard(variant, cells, 1);
            CheckPosition(board, 1);
            CheckPosition(board, 2);
            if (HasFatalFailure()) return;
        }
}

TEST(Board10, OctoCornersAreNeverSquares)
{
    int removed = 0;
    for (int sq = 0; sq < SquareCount; ++sq) {
        const TBits bit = One << BitOfSquare(sq);
        EXPECT_TRUE(Any(PerfectSquares & bit));
        EXPECT_EQ(TGameBoard::IsRemovedOctoCell(sq), !Any(OctoSquares & bit)) << sq;
        removed += TGameBoard::IsRemovedOctoCell(sq);
        EXPECT_EQ(SquareOfBit(BitOfSquare(sq)), sq);
    }
    EXPECT_EQ(removed, 12);
    EXPECT_EQ(Count(PerfectSquares), 100);
    EXPECT_EQ(Count(OctoSquares), 88);

    // X on d1 flanks O on c1 from b1, a square Octo lacks.
    const TBits x = BitAt(3, 0), o = BitAt(2, 0);
    EXPECT_TRUE(Any(TBoardPerfect::Moves(x, o) & BitAt(1, 0)));
    EXPECT_FALSE(Any(TBoardOcto::Moves(x, o) & BitAt(1, 0)));
}

// Whether a disc of the stable set ever turns, by any sequence of moves of either side (not only
// alternating ones) from the position.
template <class TBoard> bool StableDiscTurns(TBits p, TBits o, TBits stable)
{
    const TBits empties = TBoard::Playable & ~(p | o);
    for (TBits e = empties; e; e &= e - 1) {
        const int sq = LowestBit(e);
        for (int side = 0; side < 2; ++side) {
            const TBits mover = side ? o : p, other = side ? p : o;
            const TBits flips = TBoard::Flips(sq, mover, other);
            if (!flips) continue;
            if (side == 1 && (flips & stable)) return true;
            const TBits m = mover | flips | (One << sq), r = other & ~flips;
            if (side ? StableDiscTurns<TBoard>(r, m, stable)
                     : StableDiscTurns<TBoard>(m, r, stable))
                return true;
        }
    }
    return false;
}

template <class TBoard> void CheckStability(int seed)
{
    std::mt19937 random(seed);
    int stableSeen = 0, cornerSeen = 0;
    for (int position = 0; position < 40; ++position) {
        // A crowded random board with five empty squares, corners and edges filled at random.
        TBits p = 0, o = 0;
        std::vector<int> squares;
        for (int bit = 0; bit < BitCount; ++bit)
            if (Any(TBoard::Playable & (One << bit))) squares.push_back(bit);
        std::shuffle(squares.begin(), squares.end(), random);
        for (size_t i = 5; i < squares.size(); ++i) (random() % 2 ? p : o) |= One << squares[i];
        const TBits stable = TBoard::Stable(p, o);
        ASSERT_TRUE((stable & ~p) == 0);
        // The corners' own stable discs are among them.
        ASSERT_TRUE((TBoard::CornerStable(p) & ~stable) == 0);
        cornerSeen += Count(TBoard::CornerStable(p));
        stableSeen += Count(stable);
        ASSERT_FALSE(StableDiscTurns<TBoard>(p, o, stable)) << "position " << position;
    }
    // Not a vacuous check: crowded boards have many stable discs.
    EXPECT_GT(stableSeen, 40 * 10);
    EXPECT_GT(cornerSeen, 40);
}

TEST(Board10, StableDiscsNeverTurn)
{
    CheckStability<TBoardPerfect>(1);
    CheckStability<TBoardOcto>(2);
}

TEST(Board10, PriorityGroupsSplitTheBoard)
{
    auto check = [](auto board, int corners) {
        using TBoard = decltype(board);
        TBits all = 0;
        int total = 0;
        for (int g = 0; g < TBoard::PriorityGroups; ++g) {
            EXPECT_TRUE((all & TBoard::Priority[g]) == 0);
            all |= TBoard::Priority[g];
            total += Count(TBoard::Priority[g]);
        }
        EXPECT_TRUE(all == TBoard::Playable);
        EXPECT_EQ(total, TBoard::Total);
        EXPECT_EQ(Count(TBoard::Corners), corners);
    };
    check(TBoardPerfect{}, 4);
    check(TBoardOcto{}, 8); // c1, a3 and their mirrors
}

} // namespace
