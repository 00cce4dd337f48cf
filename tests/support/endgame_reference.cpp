#include "tests/support/endgame_reference.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace endgame_reference {
namespace {

using endgame::CellOf;
using endgame::PoolSize;
using endgame::SquareOfCell;
using endgame::TSearchCounts;

constexpr char Border = '|';
constexpr char Empty = '.';
constexpr char XDisc = 'X';
constexpr char ODisc = 'O';

constexpr int CellCount = 91;
constexpr int FirstSquareCell = 10;
constexpr int LastSquareCell = 80;
constexpr int PassSquare = 0;
constexpr int MaxResult = 64;

// The order in which moves are tried everywhere: corners, the centre ring, ... and the squares
// next to the corners last. The four centre squares follow; they are filled in every position of
// a real game, but a set-up position may leave one empty and it must still be a move.
constexpr char SquareOrder[] = "A1H1A8H8"
                               "D3E3C4C5F4F5D6E6"
                               "C3F3C6F6"
                               "D2E2B4B5G4G5D7E7"
                               "C1F1A3A6H3H6C8F8"
                               "D1E1A4A5H4H5D8E8"
                               "C2F2B3B6G3G6C7F7"
                               "B1G1A2A7H2H7B8G8"
                               "B2G2B7G7"
                               "D4E4D5E5";
constexpr int OrderLength = (sizeof SquareOrder - 1) / 2;
static_assert(OrderLength == 64);

constexpr std::array<int, OrderLength> MakeOrderCells()
{
    std::array<int, OrderLength> cells{};
    for (int i = 0; i < OrderLength; ++i)
        cells[i] = CellOf(SquareOrder[2 * i] - 'A', SquareOrder[2 * i + 1] - '1');
    return cells;
}
constexpr std::array<int, OrderLength> OrderCells = MakeOrderCells();

constexpr int Directions[8] = {-10, -9, -8, -1, 1, 8, 9, 10};

// The evaluation's square tables, row by row from A1.
using TSquareTable = std::array<int, 64>;
constexpr TSquareTable FrontierWeight = {
    0, 6, 4, 5, 5, 4, 6, 0, //
    6, 6, 5, 5, 5, 5, 6, 6, //
    4, 5, 5, 4, 4, 5, 5, 4, //
    5, 5, 4, 4, 4, 4, 5, 5, //
    5, 5, 4, 4, 4, 4, 5, 5, //
    4, 5, 5, 4, 4, 5, 5, 4, //
    6, 6, 5, 5, 5, 5, 6, 6, //
    0, 6, 4, 5, 5, 4, 6, 0, //
};
constexpr TSquareTable MobilityBonus = {
    7, 0, 7, 6, 6, 7, 0, 7, //
    0, 0, 5, 6, 6, 5, 0, 0, //
    7, 5, 6, 7, 7, 6, 5, 7, //
    6, 6, 7, 7, 7, 7, 6, 6, //
    6, 6, 7, 7, 7, 7, 6, 6, //
    7, 5, 6, 7, 7, 6, 5, 7, //
    0, 0, 5, 6, 6, 5, 0, 0, //
    7, 0, 7, 6, 6, 7, 0, 7, //
};
constexpr TSquareTable FrontierPenalty = {
    0,  18, 14, 16, 16, 14, 18, 0,  //
    18, 20, 16, 14, 14, 16, 20, 18, //
    14, 16, 16, 14, 14, 16, 16, 14, //
    16, 14, 14, 14, 14, 14, 14, 16, //
    16, 14, 14, 14, 14, 14, 14, 16, //
    14, 16, 16, 14, 14, 16, 16, 14, //
    18, 20, 16, 14, 14, 16, 20, 18, //
    0,  18, 14, 16, 16, 14, 18, 0,  //
};

int TableAt(const TSquareTable& table, int cell)
{
    return table[SquareOfCell(cell)];
}

// Lines scanned by the evaluation: first cell, step and weight.
struct TLine {
    int First;
    int Step;
    int Weight;
};
constexpr int StraightWeight = 8;
constexpr int DiagonalWeight = 4;

constexpr std::array<TLine, 38> MakeLines()
{
    std::array<TLine, 38> lines{};
    int n = 0;
    for (int row = 0; row < 8; ++row) lines[n++] = {10 + 9 * row, 1, StraightWeight};
    for (int col = 0; col < 8; ++col) lines[n++] = {10 + col, 9, StraightWeight};
    for (int first : {15, 14, 13, 12, 11, 10, 19, 28, 37, 46, 55})
        lines[n++] = {first, 10, DiagonalWeight};
    for (int first : {12, 13, 14, 15, 16, 17, 26, 35, 44, 53, 62})
        lines[n++] = {first, 8, DiagonalWeight};
    return lines;
}
constexpr std::array<TLine, 38> Lines = MakeLines();

// Corners with the two edge steps leaving them.
struct TCorner {
    int Cell;
    int Step1;
    int Step2;
};
constexpr TCorner Corners[4] = {{10, 1, 9}, {73, 1, -9}, {17, -1, 9}, {80, -1, -9}};

constexpr int NeighbourSides[4] = {-9, -1, 1, 9};
constexpr int NeighbourDiagonals[4] = {-10, -8, 8, 10};

// Room on the flip stack for the longest line: each move pushes its flips (at most six in each of
// eight directions), its square and its count.
constexpr int MaxFlipsPerMove = 8 * 6;
constexpr int FlipStackSize = OrderLength * (MaxFlipsPerMove + 2);

struct TNode {
    TNode* FirstChild;
    TNode* Next;
    uint8_t Square; // the move into this node, PassSquare for a pass
    int Value;      // a bound or the exact result, from X's side
};

// Thrown when the pool has no node left; Search catches it and reports no move.
struct TPoolExhausted {};

class TSearch {
public:
    int Search(const int32_t* squares, bool swapColours);
    int EvaluateSquares(const int32_t* squares);
    void ResetEvaluation();

    std::atomic<int> Stop{0};
    TSearchCounts Counts;
    int Limit = PoolSize;
    std::FILE* Out = nullptr;
    bool OutSet = false;

private:
    std::FILE* Diagnostics() const { return OutSet ? Out : stdout; }

    // Board.
    char At(int p) const { return p >= 0 && p < CellCount ? Board[p] : Border; }
    static int Read(const int8_t* cells, int p) { return p >= 0 && p < CellCount ? cells[p] : 0; }
    void SetUpBoard(const int32_t* squares);
    void PrintBoard() const;
    void ExchangeColours();
    int BuildEmpties();
    int ComputeScore() const;

    // Moves.
    bool Play(int s, char me);
    void Undo(char me);
    int CountFlips(int s, char me) const;
    bool CanPlay(int s, char me) const { return CountFlips(s, me) > 0; }
    int FirstEmpty() const;
    int LastSquare(char me) const;

    // Node pool and child lists.
    void ResetPool();
    TNode* Allocate(int square);
    void Free(TNode* node);
    void GenerateChildren(TNode* node, char me);
    void SetChildValues(TNode* node, int value);
    void OrderChildren(TNode* node, char me);
    static void SortChildren(TNode* node);
    static void InsertBeforeNotGreater(TNode*& list, TNode* node);
    static void RepositionFirst(TNode* node);
    void CutChildren(TNode* node, int bound);
    bool Stopped() const { return Stop.load(std::memory_order_relaxed) != 0; }

    // Searches.
    int RootSearch(int depth);
    int SearchO(TNode* node, int e, int alpha);
    int SearchX(TNode* node, int e, int beta);
    int AlphaBeta(char me, int e, int alpha, int beta, bool lastWasMove);

    // Static evaluation.
    int OrderingValue(char mover);
    int Evaluate();
    void ScanLine(TLine line);
    void MarkRun(int from, int end, int step, int bits);
    int SkipRun(int p, int step, char v) const;
    int CornerTerm();
    int Run(int c, int s) const;
    int Take(int c, int s, char me, bool& finished) const;
    int Side(int c, int s, char me) const;
    void CellPass(int& q);
    void SpreadEmpty(int8_t* weights, int8_t* spread, int cell);
    int EmptyTerms(const int8_t* weights, const int8_t* spread) const;
    void SpreadDisc(int8_t* spread, int cell);
    int DiscTerms(char colour, const int8_t* spread) const;

    char Board[CellCount];
    int Empties[OrderLength + 1]; // null-terminated
    int Score = 0;
    int FlipStack[FlipStackSize];
    int FlipTop = 0;
    TNode Nodes[PoolSize];
    TNode* FreeList = nullptr;
    int FreeCount = 0;
    int8_t A[CellCount], B[CellCount], C[CellCount], D[CellCount];
};

TSearch Instance;

char Opponent(char me)
{
    return me == XDisc ? ODisc : XDisc;
}

// Disc difference sign of a colour's moves: X's raise the score, O's lower it.
int ScoreSign(char me)
{
    return me == XDisc ? 1 : -1;
}

void Add(int8_t* cells, int p, int amount)
{
    cells[p] = static_cast<int8_t>(cells[p] + amount);
}

// ---------------------------------------------------------------------------------------------
// Board

void TSearch::SetUpBoard(const int32_t* squares)
{
    std::fill(std::begin(Board), std::end(Board), Border);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int32_t v = squares[y * 8 + x];
            Board[CellOf(x, y)] = v == 1 ? XDisc : v == 2 ? ODisc : Empty;
        }
    FlipTop = 0;
}

void TSearch::PrintBoard() const
{
    std::FILE* out = Diagnostics();
    if (!out) return;
    int black = 0, white = 0;
    std::fputs("\n  a b c d e f g h", out);
    for (int y = 0; y < 8; ++y) {
        std::fprintf(out, "\n%1d", y + 1);
        for (int x = 0; x < 8; ++x) {
            const char v = Board[CellOf(x, y)];
            std::fprintf(out, " %c", v);
            black += v == XDisc;
            white += v == ODisc;
        }
    }
    std::fprintf(out, "\nblack=%2d white=%2d\n", black, white);
    std::fflush(out);
}

void TSearch::ExchangeColours()
{
    for (char& v : Board) {
        if (v == XDisc)
            v = ODisc;
        else if (v == ODisc)
            v = XDisc;
    }
}

// The empty squares in the fixed order; their number is the depth of the search.
int TSearch::BuildEmpties()
{
    int n = 0;
    for (int cell : OrderCells)
        if (Board[cell] == Empty) Empties[n++] = cell;
    Empties[n] = 0;
    return n;
}

int TSearch::ComputeScore() const
{
    int score = 0;
    for (char v : Board) score += (v == XDisc) - (v == ODisc);
    return score;
}

// ---------------------------------------------------------------------------------------------
// Moves

bool TSearch::Play(int s, char me)
{
    const char other = Opponent(me);
    int n = 0;
    for (int dir : Directions) {
        int p = s + dir;
        while (Board[p] == other) p += dir;
        if (p == s + dir || Board[p] != me) continue;
        for (p -= dir; p != s; p -= dir) {
            Board[p] = me;
            FlipStack[FlipTop++] = p;
            ++n;
        }
    }
    if (n == 0) return false;
    Board[s] = me;
    Score += ScoreSign(me) * (2 * n + 1);
    FlipStack[FlipTop++] = s;
    FlipStack[FlipTop++] = n;
    return true;
}

void TSearch::Undo(char me)
{
    const int n = FlipStack[--FlipTop];
    const int s = FlipStack[--FlipTop];
    Score -= ScoreSign(me) * (2 * n + 1);
    Board[s] = Empty;
    const char other = Opponent(me);
    for (int i = 0; i < n; ++i) Board[FlipStack[--FlipTop]] = other;
}

int TSearch::CountFlips(int s, char me) const
{
    const char other = Opponent(me);
    int n = 0;
    for (int dir : Directions) {
        int run = 0, p = s + dir;
        for (; Board[p] == other; p += dir) ++run;
        if (Board[p] == me) n += run;
    }
    return n;
}

int TSearch::FirstEmpty() const
{
    for (const int* e = Empties; *e; ++e)
        if (Board[*e] == Empty) return *e;
    return 0;
}

// The value of the position with one empty square left, found by counting flips: the side to
// move plays it if it can, else the other side does, else it stays empty.
int TSearch::LastSquare(char me) const
{
    const int s = FirstEmpty();
    const char other = Opponent(me);
    if (const int n = CountFlips(s, me); n > 0) return Score + ScoreSign(me) * (2 * n + 1);
    if (const int m = CountFlips(s, other); m > 0) return Score + ScoreSign(other) * (2 * m + 1);
    return Score;
}

// ---------------------------------------------------------------------------------------------
// Node pool and child lists

void TSearch::ResetPool()
{
    FreeList = nullptr;
    for (int i = Limit - 1; i >= 0; --i) {
        Nodes[i].Next = FreeList;
        FreeList = &Nodes[i];
    }
    FreeCount = Limit;
}

TNode* TSearch::Allocate(int square)
{
    if (!FreeList) {
        if (std::FILE* out = Diagnostics()) {
            std::fputs("cell over flow\n", out);
            std::fflush(out);
        }
        throw TPoolExhausted{};
    }
    TNode* node = FreeList;
    FreeList = node->Next;
    --FreeCount;
    *node = TNode{nullptr, nullptr, static_cast<uint8_t>(square), 0};
    return node;
}

// Frees the node, its subtree and every sibling after it.
void TSearch::Free(TNode* node)
{
    while (node) {
        TNode* next = node->Next;
        Free(node->FirstChild);
        node->FirstChild = nullptr;
        node->Next = FreeList;
        FreeList = node;
        ++FreeCount;
        node = next;
    }
}

void TSearch::GenerateChildren(TNode* node, char me)
{
    TNode** tail = &node->FirstChild;
    for (const int* e = Empties; *e; ++e) {
        if (Board[*e] != Empty || !CanPlay(*e, me)) continue;
        *tail = Allocate(*e);
        tail = &(*tail)->Next;
    }
    if (!node->FirstChild) node->FirstChild = Allocate(PassSquare);
}

void TSearch::SetChildValues(TNode* node, int value)
{
    for (TNode* c = node->FirstChild; c; c = c->Next) c->Value = value;
}

void TSearch::OrderChildren(TNode* node, char me)
{
    for (TNode* c = node->FirstChild; c; c = c->Next) {
        Play(c->Square, me);
        c->Value = OrderingValue(me);
        Undo(me);
    }
}

// Puts node before the first entry of list whose value is not greater than its own.
void TSearch::InsertBeforeNotGreater(TNode*& list, TNode* node)
{
    TNode** link = &list;
    while (*link && (*link)->Value > node->Value) link = &(*link)->Next;
    node->Next = *link;
    *link = node;
}

// Descending by value; among equal values the later node comes first.
void TSearch::SortChildren(TNode* node)
{
    TNode* rest = node->FirstChild;
    node->FirstChild = nullptr;
    while (rest) {
        TNode* n = rest;
        rest = rest->Next;
        InsertBeforeNotGreater(node->FirstChild, n);
    }
}

void TSearch::RepositionFirst(TNode* node)
{
    TNode* first = node->FirstChild;
    if (!first) return;
    node->FirstChild = first->Next;
    InsertBeforeNotGreater(node->FirstChild, first);
}

// Keeps the leading children above bound and frees the rest of the list.
void TSearch::CutChildren(TNode* node, int bound)
{
    TNode** link = &node->FirstChild;
    while (*link && (*link)->Value > bound) link = &(*link)->Next;
    Free(*link);
    *link = nullptr;
}

// The evaluation alone, for the tests: the board as a search would set it up, the scratch left
// as the previous evaluation left it.
int TSearch::EvaluateSquares(const int32_t* squares)
{
    SetUpBoard(squares);
    return Evaluate();
}

void TSearch::ResetEvaluation()
{
    std::memset(A, 0, sizeof A);
    std::memset(B, 0, sizeof B);
    std::memset(C, 0, sizeof C);
    std::memset(D, 0, sizeof D);
}

// ---------------------------------------------------------------------------------------------
// Searches

int TSearch::Search(const int32_t* squares, bool swapColours)
{
    Stop.store(0);
    Counts = TSearchCounts{};
    std::memset(A, 0, sizeof A);
    std::memset(B, 0, sizeof B);
    std::memset(C, 0, sizeof C);
    std::memset(D, 0, sizeof D);

    SetUpBoard(squares);
    PrintBoard();
    if (swapColours) ExchangeColours();

    const int depth = BuildEmpties();
    Score = ComputeScore();
    ResetPool();

    int square = -1;
    try {
        square = RootSearch(depth);
    } catch (const TPoolExhausted&) {
        square = -1;
    }
    if (swapColours) ExchangeColours();
    return Stopped() ? -1 : square;
}

// Returns the cell of X's best move, or -1 when X has none. Children start at the upper bound
// and are searched best-ordered first; each O child is asked to beat the best result so far.
int TSearch::RootSearch(int depth)
{
    TNode* root = Allocate(PassSquare);
    root->Value = -MaxResult;
    GenerateChildren(root, XDisc);
    // The caller promises a move; a position without one gets no answer rather than a pass.
    if (root->FirstChild->Square == PassSquare) return -1;
    OrderChildren(root, XDisc);
    SortChildren(root);
    int best = root->FirstChild->Square;
    SetChildValues(root, MaxResult);

    while (root->FirstChild) {
        if (Stopped()) return -1;
        TNode* c = root->FirstChild;
        Play(c->Square, XDisc);
        const int result = SearchO(c, depth - 1, root->Value);
        Undo(XDisc);
        if (result > root->Value) {
            root->Value = result;
            best = c->Square;
        }
        RepositionFirst(root);
        CutChildren(root, root->Value);
    }
    Counts.RootValue = root->Value;
    return best;
}

// O to move at node; node's value is its upper bound. Returns node's value once every child is
// settled, alpha when the bound came down but children remain, 0 when stopped.
int TSearch::SearchO(TNode* node, int e, int alpha)
{
    ++Counts.ONodes;
    if (e <= 0) return node->Value = Score;
    if (!node->FirstChild) {
        GenerateChildren(node, ODisc);
        if (node->FirstChild->Square == PassSquare && node->Square == PassSquare)
            return node->Value = Score;
        if (e >= 10 && node->FirstChild->Next) {
            OrderChildren(node, ODisc);
            SortChildren(node);
        }
        node->FirstChild->Value = alpha;
    } else if (node->FirstChild->Value < alpha) {
        node->FirstChild->Value = alpha;
    }

    for (;;) {
        if (Stopped()) return 0;
        TNode* c = node->FirstChild;
        int result;
        if (c->Square == PassSquare) {
            result = SearchX(c, e, node->Value);
        } else {
            Play(c->Square, ODisc);
            result = SearchX(c, e - 1, node->Value);
            Undo(ODisc);
        }
        const bool lowered = result < node->Value;
        if (lowered) node->Value = result;
        if (c->Value >= node->Value) {
            // Unlink first: freeing a node frees the siblings after it.
            node->FirstChild = c->Next;
            c->Next = nullptr;
            Free(c);
            if (!node->FirstChild) return node->Value;
            node->FirstChild->Value = alpha;
        }
        if (lowered) return alpha;
    }
}

// X to move at node; node's value is its lower bound, returned once the children are settled.
// With nodes to spare it hands back early the best child's upper bound when that is below beta.
int TSearch::SearchX(TNode* node, int e, int beta)
{
    ++Counts.XNodes;
    if (e <= 0) return node->Value = Score;
    if (e <= 8)
        return node->Value = AlphaBeta(XDisc, e, node->Value, beta, node->Square != PassSquare);
    if (!node->FirstChild) {
        GenerateChildren(node, XDisc);
        if (node->FirstChild->Square == PassSquare && node->Square == PassSquare)
            return node->Value = Score;
        if (e >= 12 && node->FirstChild->Next) {
            OrderChildren(node, XDisc);
            SortChildren(node);
        }
        SetChildValues(node, beta);
    } else {
        CutChildren(node, node->Value);
    }

    while (node->FirstChild) {
        if (Stopped()) return 0;
        if (FreeCount > (e - 7) * 300 && node->FirstChild->Value < beta)
            return node->FirstChild->Value;
        TNode* c = node->FirstChild;
        int result;
        if (c->Square == PassSquare) {
            result = SearchO(c, e, node->Value);
        } else {
            Play(c->Square, XDisc);
            result = SearchO(c, e - 1, node->Value);
            Undo(XDisc);
        }
        if (result > node->Value) node->Value = result;
        RepositionFirst(node);
        CutChildren(node, node->Value);
    }
    return node->Value;
}

// Plain alpha-beta in the fixed square order with e empties left and alpha < beta; me is the
// side to move. Returns alpha (X) or beta (O) as raised or lowered by the moves; lastWasMove
// tells whether the previous turn was a move, so that a second pass ends the line.
int TSearch::AlphaBeta(char me, int e, int alpha, int beta, bool lastWasMove)
{
    ++Counts.AlphaBetaCalls;
    if (e <= 0) return Score;
    if (e == 1) return LastSquare(me);
    const char other = Opponent(me);
    bool moved = false;
    for (const int* s = Empties; *s; ++s) {
        if (Board[*s] != Empty || !CanPlay(*s, me)) continue;
        Play(*s, me);
        moved = true;
        const int v = AlphaBeta(other, e - 1, alpha, beta, true);
        Undo(me);
        if (me == XDisc) {
            if (v > alpha) alpha = v;
            if (alpha >= beta) return alpha;
        } else {
            if (v < beta) beta = v;
            if (alpha >= beta) return beta;
        }
    }
    if (moved) return me == XDisc ? alpha : beta;
    if (lastWasMove) return AlphaBeta(other, e, alpha, beta, false);
    return Score; // both sides pass: empty squares count for nobody
}

// ---------------------------------------------------------------------------------------------
// Static evaluation. A, B, C and D are signed bytes that wrap; the border cells outside 10..80
// are cleared only when a search starts, and the corner term reads what they gather.

// The ordering value of the position just reached by mover, from mover's side.
int TSearch::OrderingValue(char mover)
{
    if (mover == ODisc) return -Evaluate();
    ExchangeColours();
    const int v = Evaluate();
    ExchangeColours();
    return -v;
}

int TSearch::SkipRun(int p, int step, char v) const
{
    while (At(p) == v) p += step;
    return p;
}

void TSearch::MarkRun(int from, int end, int step, int bits)
{
    for (int p = from; p != end; p += step) A[p] = static_cast<int8_t>(A[p] | bits);
}

// One line: for empty cells, A counts the run ends where X can flip and B those where O can; a
// disc gets bit 0 when its run touches an empty cell, bit 1 when the run can be flipped, and the
// weight of every empty stretch beside it.
void TSearch::ScanLine(TLine line)
{
    constexpr int b = 2, d = 1;
    const int s = line.Step, w = line.Weight;
    int p = line.First;
    char cur = At(p), prev = Empty;
    if (cur != Empty) {
        p = SkipRun(p, s, cur);
        prev = cur;
        cur = At(p);
    }
    if (cur == Empty) {
        Add(A, p - s, w);
        p = SkipRun(p, s, Empty);
        prev = Empty;
        cur = At(p);
        Add(A, p, w);
    }
    if (cur == Border) return;
    for (;;) {
        const int q = p;
        const char run = cur;
        p = SkipRun(p, s, run);
        if (At(p) == Border) return;
        int8_t* endCount = run == ODisc ? A : B; // the player who flips this run
        if (prev == Empty) {
            prev = run;
            cur = At(p);
            if (cur == Empty) {
                MarkRun(q, p, s, 1);
            } else {
                Add(B, q, b);
                Add(endCount, q - s, d);
                MarkRun(q, p, s, 3);
            }
        } else {
            prev = run;
            cur = At(p);
            if (cur == Empty) {
                Add(B, p - s, b);
                Add(endCount, p, d);
                MarkRun(q, p, s, 3);
            }
        }
        if (cur == Empty) {
            Add(A, p - s, w);
            p = SkipRun(p, s, Empty);
            prev = Empty;
            cur = At(p);
            if (cur == Border) return;
            Add(A, p, w);
        }
    }
}

// Stable stretch from a corner along one edge (the same routine for either corner colour).
int TSearch::Run(int c, int s) const
{
    int p = SkipRun(c + s, s, XDisc);
    int v = 0;
    if (At(p) == ODisc) {
        if ((Read(A, p) & 1) == 0) return 0;
        for (; At(p) == ODisc; p += s) v += 4;
        p += s; // the cell right after the run is skipped
    }
    for (; At(p) != Border; p += s) {
        if (At(p) != Empty && (Read(A, p) & 1) == 0) return v;
        v += 2;
    }
    return v;
}

// What me gains along one edge by taking the empty corner c. TakeO (me = 'O') also settles the
// corner for good (finished) when the run it would take is not beside an empty cell.
int TSearch::Take(int c, int s, char me, bool& finished) const
{
    const char other = Opponent(me);
    int v = 0;
    int p = c + s;
    if (At(p) == other && (Read(A, p) & 2) != 0) {
        p += s;
        for (; At(p) == other; p += s) v += 4;
        if (me == ODisc && (Read(A, p) & 1) == 0) {
            finished = true;
            return v;
        }
    }
    if (At(p) == me && (Read(A, p) & 1) == 0)
        for (; At(p) == me; p += s) v += 4;
    if (At(p) == other) {
        if ((Read(A, p) & 1) == 0) return 0;
        for (; At(p) == other; p += s) v += 4;
        const int r = p;
        const int t = Read(A, r);
        p = r + s;
        if (t != 0) {
            const char next = At(p);
            if (next == other) {
                if ((Read(A, p) & 3) != 1) v = 0;
            } else if (next == me || next == Border) {
                v = 0;
            }
        }
    }
    for (; At(p) != Border; p += s) {
        if (At(p) != Empty && (Read(A, p) & 1) == 0) return v;
        v += 2;
    }
    return v;
}

// Danger of me's disc beside an empty corner whose diagonal neighbour is empty too.
int TSearch::Side(int c, int s, char me) const
{
    int p = c + s;
    if ((Read(A, p) & 1) == 0) return 0;
    if ((Read(A, p) & 2) != 0) return 10;
    p = SkipRun(p, s, me);
    return Read(B, p) != 0 ? 10 : 4;
}

int TSearch::CornerTerm()
{
    int e = 0;
    for (const TCorner& k : Corners) {
        const int c = k.Cell, s1 = k.Step1, s2 = k.Step2;
        const char corner = Board[c];
        if (corner == XDisc) {
            e += Run(c, s1) + Run(c, s2) + 10;
            continue;
        }
        if (corner == ODisc) {
            e -= Run(c, s1) + Run(c, s2) + 10;
            continue;
        }
        if (A[c] != 0) {
            bool unused = false;
            e += Take(c, s1, XDisc, unused) + Take(c, s2, XDisc, unused) + 14;
        } else if (B[c] != 0) {
            bool finished = At(c + s1 + s2) == XDisc;
            const int t = Take(c, s1, ODisc, finished) + Take(c, s2, ODisc, finished) + 4;
            if (finished) {
                e -= t + 10;
                continue;
            }
        }
        const char diagonal = At(c + s1 + s2);
        if (diagonal == ODisc) {
            e += 10;
        } else if (diagonal == XDisc) {
            e -= 10;
        } else if (diagonal == Empty) {
            for (int s : {s1, s2}) {
                if (At(c + s) == XDisc) e -= Side(c, s, XDisc);
                if (At(c + s) == ODisc) e += Side(c, s, ODisc);
            }
        }
    }
    return e;
}

// Turns an empty cell's count of flippable run ends into its weight and spreads it over the
// neighbours in spread.
void TSearch::SpreadEmpty(int8_t* weights, int8_t* spread, int cell)
{
    const int a = weights[cell];
    const int k = a <= 5 ? 9 - a : 3;
    weights[cell] = static_cast<int8_t>(k);
    const int k2 = k + 6;
    const int h = k2 + k2 / 2;
    for (int dir : NeighbourSides) Add(spread, cell + dir, h);
    for (int dir : NeighbourDiagonals) Add(spread, cell + dir, k2);
}

void TSearch::CellPass(int& q)
{
    for (int cell = FirstSquareCell; cell <= LastSquareCell; ++cell) {
        const char v = Board[cell];
        if (v == Border) continue;
        if (v == Empty) {
            if (A[cell] != 0) SpreadEmpty(A, C, cell);
            if (B[cell] != 0) SpreadEmpty(B, D, cell);
            continue;
        }
        B[cell] = 0;
        if ((A[cell] & 1) == 0)
            q += v == XDisc ? 1 : -1;
        else if (A[cell] / 4 != 0)
            B[cell] = static_cast<int8_t>(A[cell] + TableAt(FrontierWeight, cell));
    }
}

int TSearch::EmptyTerms(const int8_t* weights, const int8_t* spread) const
{
    int t = 0;
    for (int cell = FirstSquareCell; cell <= LastSquareCell; ++cell)
        if (Board[cell] == Empty && weights[cell] != 0)
            t += std::max(0, 12 * weights[cell] - spread[cell]) + TableAt(MobilityBonus, cell);
    return t;
}

void TSearch::SpreadDisc(int8_t* spread, int cell)
{
    const int w = B[cell] + 4;
    for (int dir : NeighbourSides) Add(spread, cell + dir, w);
    for (int dir : NeighbourDiagonals) Add(spread, cell + dir, w / 2);
}

int TSearch::DiscTerms(char colour, const int8_t* spread) const
{
    int t = 0;
    for (int cell = FirstSquareCell; cell <= LastSquareCell; ++cell)
        if (Board[cell] == colour && B[cell] != 0)
            t += std::max(0, 10 * B[cell] - spread[cell]) + TableAt(FrontierPenalty, cell) + 6;
    return t;
}

// From X's side, higher is better for X. Used only to order moves.
int TSearch::Evaluate()
{
    std::fill(A + FirstSquareCell, A + LastSquareCell + 1, 0);
    std::fill(B + FirstSquareCell, B + LastSquareCell + 1, 0);
    std::fill(C + FirstSquareCell, C + LastSquareCell + 1, 0);
    std::fill(D + FirstSquareCell, D + LastSquareCell + 1, 0);

    for (const TLine& line : Lines) ScanLine(line);
    const int e = CornerTerm();
    int q = 0;
    CellPass(q);
    const int t1 = EmptyTerms(A, C);
    const int t2 = EmptyTerms(B, D);

    std::fill(C + FirstSquareCell, C + LastSquareCell + 1, 0);
    std::fill(D + FirstSquareCell, D + LastSquareCell + 1, 0);
    for (int cell = FirstSquareCell; cell <= LastSquareCell; ++cell) {
        if (B[cell] == 0) continue;
        if (Board[cell] == XDisc) SpreadDisc(C, cell);
        if (Board[cell] == ODisc) SpreadDisc(D, cell);
    }
    const int t3 = DiscTerms(XDisc, C);
    const int t4 = DiscTerms(ODisc, D);
    return t1 + t4 - t2 - t3 + 100 * q + 25 * e;
}

} // namespace

int Search(const int32_t* squares, bool swapColours)
{
    return Instance.Search(squares, swapColours);
}

void RequestStop()
{
    Instance.Stop.store(1);
}

TSearchCounts LastSearchCounts()
{
    return Instance.Counts;
}

void SetPoolLimit(int nodes)
{
    Instance.Limit = std::clamp(nodes, 1, PoolSize);
}

int PoolLimit()
{
    return Instance.Limit;
}

int Evaluate(const int32_t* squares)
{
    return Instance.EvaluateSquares(squares);
}

void ResetEvaluation()
{
    Instance.ResetEvaluation();
}

void SetDiagnosticOutput(std::FILE* out)
{
    Instance.Out = out;
    Instance.OutSet = true;
}

} // namespace endgame_reference
