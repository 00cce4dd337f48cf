#pragma once

#include "analysis/analysisboard.h"
#include "analysis/gamereview.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eval {
class TWeights;
}
namespace midgame {
class TMidgameSearch;
}

namespace analysis {

// What the estimate worker found: the value of every legal move of a position at one depth.
struct TEstimateEvent {
    enum Lane { Board, Review };
    Lane EventLane = Board;
    uint64_t Ticket = 0;
    std::string Key; // KeyOf the position
    TPositionValues Values;
    bool Final = false; // the board lane: the last depth it will search
};

// One thread that owns one midgame search and estimates positions of the Standard board too far
// from the end to solve, as the exact worker (analysis/analysisworker.h) solves the others.
//
// The same two lanes. The board lane deepens one position, the one on show, from depth 1 up to
// its limit, posting every move's value as each depth completes, so the marks grow more certain
// while the user looks; a new position stops it at once. The review lane searches a list of
// positions one after the other at one depth. The board lane goes first; a review search it
// stopped starts again afterwards (the search's table keeps what it had found).
//
// Results wait in the outbox; notify (called on the worker thread, no lock held) tells the owner,
// which takes them with TakeEvents on its own thread and drops what belongs to a replaced request.
class TEstimateWorker {
public:
    using TNotify = std::function<void()>;

    // weights must outlive the worker.
    TEstimateWorker(const eval::TWeights& weights, std::size_t tableMegabytes, int threads,
                    TNotify notify);
    ~TEstimateWorker();
    TEstimateWorker(const TEstimateWorker&) = delete;
    TEstimateWorker& operator=(const TEstimateWorker&) = delete;

    // Deepens the position on show from fromDepth up to depth; returns the ticket.
    uint64_t AnalyseBoard(const TBoardPosition& position, int fromDepth, int depth);
    void CancelBoard();
    // Positions to estimate at depth, in order; replaces the list asked for before.
    uint64_t StartReview(const std::vector<TBoardPosition>& positions, int depth);
    void CancelReview();

    std::vector<TEstimateEvent> TakeEvents();
    bool Busy() const;

private:
    struct TJob {
        TEstimateEvent::Lane Lane = TEstimateEvent::Board;
        uint64_t Ticket = 0;
        TBoardPosition Position;
        int FromDepth = 1;
        int Depth = 1;
    };
    void Run();
    bool HasWork() const;
    bool Wanted(const TJob& job) const;
    void Post(TEstimateEvent event);
    void StopIfSearching(TEstimateEvent::Lane lane);
    // Every move's values at depth; false when the search was stopped first.
    bool Search(const TBoardPosition& position, int depth, TPositionValues& values);

    std::unique_ptr<midgame::TMidgameSearch> Searcher;
    const TNotify Notify;

    mutable std::mutex Lock;
    std::condition_variable Wake;
    bool Quit = false;
    uint64_t NextTicket = 1;
    bool BoardWaiting = false;
    TJob BoardJob;
    uint64_t ReviewTicket = 0;
    int ReviewDepth = 1;
    std::deque<TBoardPosition> ReviewQueue;
    bool Searching = false;
    TJob Current;
    std::vector<TEstimateEvent> Outbox;
    std::thread Thread;
};

} // namespace analysis
