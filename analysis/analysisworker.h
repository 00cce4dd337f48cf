#pragma once

#include "analysis/analysisboard.h"
#include "solver/exactsolver.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace analysis {

// What the worker found, tagged with the request it belongs to.
struct TEvent {
    enum Kind {
        MoveScore, // one root move of a board request proven (Move)
        Solved,    // a position solved in full (Result, complete)
    };
    enum Lane { Board, Review };
    Kind EventKind = Solved;
    Lane EventLane = Board;
    uint64_t Ticket = 0; // the request's ticket
    std::string Key;     // the position's key (KeyOf)
    exact::TMoveScore Move;
    exact::TSolveResult Result;
};

// One thread that owns one exact solver and solves positions for the window without ever making
// the window wait.
//
// Two lanes of requests. The board lane holds at most one position, the one on show: a new one
// replaces it, and a search of the old one is stopped at once. The review lane holds a list of
// positions solved one after the other. The board lane goes first: a board request stops a review
// search, which starts again (its table entries kept) once the board is done.
//
// Results wait in the outbox; notify (called on the worker thread, with no lock held) tells the
// owner there is something to take, and the owner takes it with TakeEvents on its own thread.
// Every event carries the ticket of its request, so the owner drops what belongs to a request it
// has replaced. Nothing of the owner's runs on the worker thread but notify.
class TAnalysisWorker {
public:
    using TNotify = std::function<void()>;

    // weights, when given, order the solver's moves (see exact::TExactSolver::SetEvaluation).
    TAnalysisWorker(std::size_t tableMegabytes, int threads, exact::TCountRule rule, TNotify notify,
                    const eval::TWeights* weights = nullptr);
    ~TAnalysisWorker();
    TAnalysisWorker(const TAnalysisWorker&) = delete;
    TAnalysisWorker& operator=(const TAnalysisWorker&) = delete;

    // The position on show; returns the request's ticket.
    uint64_t AnalyseBoard(const TBoardPosition& position);
    void CancelBoard();
    // Positions to solve in order; replaces the list asked for before. Returns the ticket.
    uint64_t StartReview(const std::vector<TBoardPosition>& positions);
    void CancelReview();

    // The events since the last call, oldest first.
    std::vector<TEvent> TakeEvents();
    // Whether a search runs or a request waits.
    bool Busy() const;

private:
    struct TJob {
        TEvent::Lane Lane = TEvent::Board;
        uint64_t Ticket = 0;
        TBoardPosition Position;
    };
    void Run();
    bool HasWork() const;
    // Whether the job is still asked for; under the lock.
    bool Wanted(const TJob& job) const;
    void StopIfSearching(TEvent::Lane lane);
    void Post(TEvent event);

    exact::TExactSolver Solver;
    const exact::TCountRule Rule;
    const TNotify Notify;

    mutable std::mutex Lock;
    std::condition_variable Wake;
    bool Quit = false;
    uint64_t NextTicket = 1;
    bool BoardWaiting = false;
    uint64_t BoardTicket = 0;
    TBoardPosition BoardPosition;
    uint64_t ReviewTicket = 0;
    std::deque<TBoardPosition> ReviewQueue;
    bool Searching = false;
    TJob Current;
    std::vector<TEvent> Outbox;
    std::thread Thread;
};

} // namespace analysis
