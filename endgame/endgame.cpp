#include "endgame/endgame.h"

#include "engine/endgame_bits.h"
#include "endgame/endgame_eval.h"
#include "endgame/endgame_solver.h"
#include "solver/exactsolver.h"
#include "engine/gameboard.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace endgame {
namespace {

using bits::Bit;
using bits::Count;
using bits::Flips;
using bits::FlipsIfTouching;
using bits::TBits;

constexpr int MaxResult = 64;
constexpr int SquareCount = 64;
constexpr uint8_t PassSquare = SquareCount; // a node's square when its move was a pass
// Ordering by the evaluation, at O nodes and X nodes with at least this many empties.
constexpr int OrderDepthO = 10;
constexpr int OrderDepthX = 12;
// An X node with more free nodes than this times (e - 7) may answer early.
constexpr int NodesPerSpareEmpty = 300;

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
static_assert(sizeof SquareOrder - 1 == 2 * SquareCount);

constexpr int OrderSquare(int i)
{
    return (SquareOrder[2 * i + 1] - '1') * 8 + (SquareOrder[2 * i] - 'A');
}

// ---------------------------------------------------------------------------------------------
// State

// One empty square in the fixed order. Playing it unlinks it and undoing links it back, so a walk
// of the list meets the empty squares in the same order as a walk of the whole order that skips
// the filled ones.
struct TEmpty {
    int Square;
    TEmpty* Prev;
    TEmpty* Next;
};

struct TNode {
    TNode* FirstChild;
    TNode* Next;
    uint8_t Square; // the move into this node, PassSquare for a pass
    int Value;      // a bound or the exact result, from X's side
};

using TClock = std::chrono::steady_clock;
constexpr auto ProgressInterval = std::chrono::milliseconds(ProgressIntervalMs);

class TSearch {
public:
    // fresh: a search of its own, which clears the stop request and writes the board picture;
    // else the tree part of FindBest, which has done both.
    int Search(const int32_t* squares, bool swapColours, bool fresh = true);
    void PrintBoard(const int32_t* squares) const;

    std::atomic<int> Stop{0};
    TSearchCounts Counts;
    int Limit = PoolSize;
    std::FILE* Out = nullptr;
    bool OutSet = false;
    std::function<void()> Progress;

private:
    std::FILE* Diagnostics() const { return OutSet ? Out : stdout; }
    int BuildEmpties();

    // Moves at the tree nodes for the side with the discs mover; Play returns the flips.
    TBits Play(int square, TBits& mover, TBits& other);
    void Undo(int square, TBits flips, TBits& mover, TBits& other);
    static void Unlink(TEmpty* e);
    static void Relink(TEmpty* e);
    int Score() const { return Count(X) - Count(O); }

    // Node pool and child lists.
    void ResetPool();
    TNode* Allocate(uint8_t square);
    void Free(TNode* node);
    bool GenerateChildren(TNode* node, TBits p, TBits o);
    void SetChildValues(TNode* node, int value);
    void OrderChildren(TNode* node, TBits& mover, TBits& other);
    static void SortChildren(TNode* node);
    static void InsertBeforeNotGreater(TNode*& list, TNode* node);
    static void RepositionFirst(TNode* node);
    void CutChildren(TNode* node, int bound);

    // Stop requests, a full pool and the progress hook, checked at every tree node.
    bool Abandoned() const { return Exhausted || Stop.load(std::memory_order_relaxed) != 0; }
    bool CheckIn();

    // Searches.
    int RootSearch(int depth);
    int SearchO(TNode* node, int e, int alpha);
    int SearchX(TNode* node, int e, int beta);
    solver::TSquareList PlainSquares() const;

    // Ordering values.
    int OrderingValue(TBits mover, TBits other);

    TBits X = 0, O = 0;
    // Head sentinel, the empty squares, and the end sentinel.
    TEmpty List[SquareCount + 2];
    TEmpty* ListEnd = nullptr;
    TEmpty* EntryOf[SquareCount] = {};
    TNode Nodes[PoolSize];
    TNode* FreeList = nullptr;
    int FreeCount = 0;
    bool Exhausted = false;
    TClock::time_point NextProgress;
    TOrderingEvaluator Evaluator;
};

TSearch Instance;

// The exact solver in front of the tree: made at the first FindBest, with the table and threads
// it keeps for the program's life. A few threads answer 20 empties well within a second; more
// would gain little there and, on a machine busy with other work, lengthen the time a stop
// request or a repaint waits for every thread to get a core.
constexpr std::size_t SolverTableMegabytes = 64;
constexpr unsigned SolverThreads = 4;
std::atomic<exact::TExactSolver*> MadeSolver{nullptr};

exact::TExactSolver& Solver()
{
    static exact::TExactSolver& solver = []() -> exact::TExactSolver& {
        static exact::TExactSolver made(
            SolverTableMegabytes,
            static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, SolverThreads)));
        // A window searching on its own thread repaints from the hook during this part too.
        made.SetProgressInterval(ProgressIntervalMs);
        made.SetProgress([](const exact::TProgress&) {
            if (Instance.Progress) Instance.Progress();
        });
        MadeSolver.store(&made);
        return made;
    }();
    return solver;
}

// ---------------------------------------------------------------------------------------------
// Set-up and moves

void TSearch::PrintBoard(const int32_t* squares) const
{
    std::FILE* out = Diagnostics();
    if (!out) return;
    int black = 0, white = 0;
    std::fputs("\n  a b c d e f g h", out);
    for (int y = 0; y < 8; ++y) {
        std::fprintf(out, "\n%1d", y + 1);
        for (int x = 0; x < 8; ++x) {
            const int32_t v = squares[y * 8 + x];
            std::fprintf(out, " %c", v == 1 ? 'X' : v == 2 ? 'O' : '.');
            black += v == 1;
            white += v == 2;
        }
    }
    std::fprintf(out, "\nblack=%2d white=%2d\n", black, white);
    std::fflush(out);
}

// The empty squares in the fixed order; their number is the depth of the search.
int TSearch::BuildEmpties()
{
    const TBits empty = ~(X | O);
    TEmpty* prev = &List[0];
    *prev = TEmpty{};
    int n = 0;
    for (int i = 0; i < SquareCount; ++i) {
        const int sq = OrderSquare(i);
        if ((empty & Bit(sq)) == 0) continue;
        TEmpty* e = &List[++n];
        *e = TEmpty{sq, prev, nullptr};
        prev->Next = e;
        EntryOf[sq] = e;
        prev = e;
    }
    ListEnd = &List[n + 1];
    *ListEnd = TEmpty{PassSquare, prev, nullptr};
    prev->Next = ListEnd;
    return n;
}

void TSearch::Unlink(TEmpty* e)
{
    e->Prev->Next = e->Next;
    e->Next->Prev = e->Prev;
}

void TSearch::Relink(TEmpty* e)
{
    e->Prev->Next = e;
    e->Next->Prev = e;
}

TBits TSearch::Play(int square, TBits& mover, TBits& other)
{
    const TBits f = Flips(square, mover, other);
    mover ^= f | Bit(square);
    other ^= f;
    Unlink(EntryOf[square]);
    return f;
}

void TSearch::Undo(int square, TBits flips, TBits& mover, TBits& other)
{
    Relink(EntryOf[square]);
    mover ^= flips | Bit(square);
    other ^= flips;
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
    Exhausted = false;
}

// A fresh node, or nullptr (and the search abandoned) when the pool is used up.
TNode* TSearch::Allocate(uint8_t square)
{
    if (!FreeList) {
        if (std::FILE* out = Diagnostics()) {
            std::fputs("cell over flow\n", out);
            std::fflush(out);
        }
        Exhausted = true;
        return nullptr;
    }
    TNode* node = FreeList;
    FreeList = node->Next;
    --FreeCount;
    *node = TNode{nullptr, nullptr, square, 0};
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

// The moves of p in list order, or a single pass; false when the pool ran out.
bool TSearch::GenerateChildren(TNode* node, TBits p, TBits o)
{
    TNode** tail = &node->FirstChild;
    for (TEmpty* e = List[0].Next; e != ListEnd; e = e->Next) {
        if (!FlipsIfTouching(e->Square, p, o)) continue;
        if (!(*tail = Allocate(static_cast<uint8_t>(e->Square)))) return false;
        tail = &(*tail)->Next;
    }
    if (!node->FirstChild) node->FirstChild = Allocate(PassSquare);
    return node->FirstChild != nullptr;
}

void TSearch::SetChildValues(TNode* node, int value)
{
    for (TNode* c = node->FirstChild; c; c = c->Next) c->Value = value;
}

void TSearch::OrderChildren(TNode* node, TBits& mover, TBits& other)
{
    for (TNode* c = node->FirstChild; c; c = c->Next) {
        const TBits f = Play(c->Square, mover, other);
        c->Value = OrderingValue(mover, other);
        Undo(c->Square, f, mover, other);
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

// ---------------------------------------------------------------------------------------------
// Searches

// Whether the search must give up; calls the progress hook when its time has come.
bool TSearch::CheckIn()
{
    if (Progress) {
        const TClock::time_point now = TClock::now();
        if (now >= NextProgress) {
            Progress();
            NextProgress = TClock::now() + ProgressInterval;
        }
    }
    return Abandoned();
}

int TSearch::Search(const int32_t* squares, bool swapColours, bool fresh)
{
    if (fresh) Stop.store(0);
    Counts = TSearchCounts{};
    Evaluator.Reset();
    NextProgress = TClock::now() + ProgressInterval;

    if (fresh) PrintBoard(squares);
    TBits black = 0, white = 0;
    for (int sq = 0; sq < SquareCount; ++sq) {
        if (squares[sq] == 1) black |= Bit(sq);
        if (squares[sq] == 2) white |= Bit(sq);
    }
    X = swapColours ? white : black;
    O = swapColours ? black : white;

    const int depth = BuildEmpties();
    ResetPool();
    const int square = RootSearch(depth);
    return Abandoned() || square < 0 ? -1 : CellOf(square % 8, square / 8);
}

// Returns the square of X's best move, or -1 when X has none. Children start at the upper bound
// and are searched best-ordered first; each O child is asked to beat the best result so far.
int TSearch::RootSearch(int depth)
{
    TNode* root = Allocate(PassSquare);
    if (!root || !GenerateChildren(root, X, O)) return -1;
    root->Value = -MaxResult;
    // The caller promises a move; a position without one gets no answer rather than a pass.
    if (root->FirstChild->Square == PassSquare) return -1;
    OrderChildren(root, X, O);
    SortChildren(root);
    int best = root->FirstChild->Square;
    SetChildValues(root, MaxResult);

    while (root->FirstChild) {
        if (CheckIn()) return -1;
        TNode* c = root->FirstChild;
        const TBits f = Play(c->Square, X, O);
        const int result = SearchO(c, depth - 1, root->Value);
        Undo(c->Square, f, X, O);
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
// settled, alpha when the bound came down but children remain, 0 when abandoned.
int TSearch::SearchO(TNode* node, int e, int alpha)
{
    ++Counts.ONodes;
    if (e <= 0) return node->Value = Score();
    if (!node->FirstChild) {
        if (!GenerateChildren(node, O, X)) return 0;
        if (node->FirstChild->Square == PassSquare && node->Square == PassSquare)
            return node->Value = Score();
        if (e >= OrderDepthO && node->FirstChild->Next) {
            OrderChildren(node, O, X);
            SortChildren(node);
        }
        node->FirstChild->Value = alpha;
    } else if (node->FirstChild->Value < alpha) {
        node->FirstChild->Value = alpha;
    }

    for (;;) {
        if (CheckIn()) return 0;
        TNode* c = node->FirstChild;
        int result;
        if (c->Square == PassSquare) {
            result = SearchX(c, e, node->Value);
        } else {
            const TBits f = Play(c->Square, O, X);
            result = SearchX(c, e - 1, node->Value);
            Undo(c->Square, f, O, X);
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
    if (e <= 0) return node->Value = Score();
    if (e <= solver::MaxEmpties)
        return node->Value = solver::AlphaBeta(X, O, PlainSquares(), e, node->Value, beta,
                                               node->Square != PassSquare, Counts.AlphaBetaCalls);
    if (!node->FirstChild) {
        if (!GenerateChildren(node, X, O)) return 0;
        if (node->FirstChild->Square == PassSquare && node->Square == PassSquare)
            return node->Value = Score();
        if (e >= OrderDepthX && node->FirstChild->Next) {
            OrderChildren(node, X, O);
            SortChildren(node);
        }
        SetChildValues(node, beta);
    } else {
        CutChildren(node, node->Value);
    }

    while (node->FirstChild) {
        if (CheckIn()) return 0;
        if (FreeCount > (e - 7) * NodesPerSpareEmpty && node->FirstChild->Value < beta)
            return node->FirstChild->Value;
        TNode* c = node->FirstChild;
        int result;
        if (c->Square == PassSquare) {
            result = SearchO(c, e, node->Value);
        } else {
            const TBits f = Play(c->Square, X, O);
            result = SearchO(c, e - 1, node->Value);
            Undo(c->Square, f, X, O);
        }
        if (result > node->Value) node->Value = result;
        RepositionFirst(node);
        CutChildren(node, node->Value);
    }
    return node->Value;
}

// The empty squares in list order for the plain alpha-beta (at most solver::MaxEmpties).
solver::TSquareList TSearch::PlainSquares() const
{
    solver::TSquareList squares = 0;
    int shift = 0;
    for (const TEmpty* e = List[0].Next; e != ListEnd; e = e->Next, shift += 8)
        squares |= solver::TSquareList(e->Square) << shift;
    return squares;
}

// ---------------------------------------------------------------------------------------------
// Ordering values

// The ordering value of the position just reached by the side holding mover: the negated
// evaluation from the side of the one to answer it.
int TSearch::OrderingValue(TBits mover, TBits other)
{
    return -Evaluator.Evaluate(other, mover);
}

} // namespace

int Search(const int32_t* squares, bool swapColours)
{
    return Instance.Search(squares, swapColours);
}

int FindBest(const int32_t* squares, bool swapColours)
{
    Instance.Stop.store(0);
    exact::TExactSolver& solver = Solver();
    solver.ClearStopRequest();
    Instance.PrintBoard(squares);

    const exact::TPosition8 position = exact::PositionFromCells(squares, swapColours ? 2 : 1);
    const exact::TSolveResult r = solver.SolveBest(position, exact::TCountRule::EmptyNone, 2);
    if (!r.Complete) {
        Instance.Counts = TSearchCounts{};
        return -1;
    }
    if (r.Kind == exact::TRootKind::Moves && r.Optimal == 1) {
        // The tree would find this move and this value; its counts stay empty.
        Instance.Counts = TSearchCounts{};
        Instance.Counts.RootValue = r.Score;
        return CellOf(r.BestMove % 8, r.BestMove / 8);
    }
    return Instance.Search(squares, swapColours, false);
}

void RequestStop()
{
    Instance.Stop.store(1);
    if (exact::TExactSolver* solver = MadeSolver.load()) solver->RequestStop();
}

void ClearSolverTable()
{
    Solver().ClearTable();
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

void SetDiagnosticOutput(std::FILE* out)
{
    Instance.Out = out;
    Instance.OutSet = true;
}

void SetProgressHook(std::function<void()> hook)
{
    Instance.Progress = std::move(hook);
}

} // namespace endgame

bool TGameBoard::SearchDecides() const
{
    return Variant == 0 && StartEmpties - Current <= endgame::MaxEmpties;
}

int TGameBoard::FindBestMove()
{
    if (!SearchDecides()) return -1;
    const int cell = endgame::FindBest(Boards[Current], Sides[Current] != 1);
    return cell < 0 ? -1 : endgame::SquareOfCell(cell);
}

void TGameBoard::AbortSearch()
{
    endgame::RequestStop();
}
