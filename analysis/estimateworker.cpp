#include "analysis/estimateworker.h"

#include "solver/evaluation.h"
#include "solver/midgame.h"

namespace analysis {

TEstimateWorker::TEstimateWorker(const eval::TWeights& weights, std::size_t tableMegabytes,
                                 int threads, TNotify notify)
    : Searcher(std::make_unique<midgame::TMidgameSearch>(weights, tableMegabytes, threads)),
      Notify(std::move(notify))
{
    // Exact values are the exact worker's; every value here is an estimate of its depth.
    Searcher->SetExactEmpties(0);
    Thread = std::thread(&TEstimateWorker::Run, this);
}

TEstimateWorker::~TEstimateWorker()
{
    {
        std::lock_guard hold(Lock);
        Quit = true;
        if (Searching) Searcher->RequestStop();
    }
    Wake.notify_all();
    Thread.join();
}

void TEstimateWorker::StopIfSearching(TEstimateEvent::Lane lane)
{
    if (Searching && Current.Lane == lane) Searcher->RequestStop();
}

uint64_t TEstimateWorker::AnalyseBoard(const TBoardPosition& position, int fromDepth, int depth)
{
    uint64_t ticket = 0;
    {
        std::lock_guard hold(Lock);
        ticket = NextTicket++;
        BoardJob = {TEstimateEvent::Board, ticket, position, std::max(1, fromDepth), depth};
        BoardWaiting = true;
        // An old board search is no longer wanted; a review search comes back after the board.
        if (Searching) Searcher->RequestStop();
    }
    Wake.notify_all();
    return ticket;
}

void TEstimateWorker::CancelBoard()
{
    std::lock_guard hold(Lock);
    BoardJob.Ticket = NextTicket++;
    BoardWaiting = false;
    StopIfSearching(TEstimateEvent::Board);
}

uint64_t TEstimateWorker::StartReview(const std::vector<TBoardPosition>& positions, int depth)
{
    uint64_t ticket = 0;
    {
        std::lock_guard hold(Lock);
        ticket = ReviewTicket = NextTicket++;
        ReviewDepth = depth;
        ReviewQueue.assign(positions.begin(), positions.end());
        StopIfSearching(TEstimateEvent::Review);
    }
    Wake.notify_all();
    return ticket;
}

void TEstimateWorker::CancelReview()
{
    std::lock_guard hold(Lock);
    ReviewTicket = NextTicket++;
    ReviewQueue.clear();
    StopIfSearching(TEstimateEvent::Review);
}

std::vector<TEstimateEvent> TEstimateWorker::TakeEvents()
{
    std::lock_guard hold(Lock);
    std::vector<TEstimateEvent> events;
    events.swap(Outbox);
    return events;
}

bool TEstimateWorker::Busy() const
{
    std::lock_guard hold(Lock);
    return Searching || HasWork();
}

bool TEstimateWorker::HasWork() const
{
    return BoardWaiting || !ReviewQueue.empty();
}

bool TEstimateWorker::Wanted(const TJob& job) const
{
    if (job.Lane == TEstimateEvent::Board) return job.Ticket == BoardJob.Ticket && !BoardWaiting;
    return job.Ticket == ReviewTicket;
}

void TEstimateWorker::Post(TEstimateEvent event)
{
    {
        std::lock_guard hold(Lock);
        Outbox.push_back(std::move(event));
    }
    if (Notify) Notify();
}

bool TEstimateWorker::Search(const TBoardPosition& position, int depth, TPositionValues& values)
{
    const exact::TPosition8 root = exact::PositionFromCells(position.Cells.data(), position.Side);
    const midgame::TMidgameResult result = Searcher->SearchAll(root, depth);
    if (!result.Complete) return false;
    values = {};
    values.Exact = false;
    values.Depth = result.Depth;
    for (const midgame::TMoveValue& m : result.Moves) values.Moves.push_back({m.Square, m.Score});
    return true;
}

void TEstimateWorker::Run()
{
    std::unique_lock lock(Lock);
    for (;;) {
        Wake.wait(lock, [this] { return Quit || HasWork(); });
        if (Quit) return;
        TJob job;
        if (BoardWaiting) {
            job = BoardJob;
            BoardWaiting = false;
        } else {
            // The position stays at the front until it is estimated, so a search stopped for
            // the board starts again.
            job = {TEstimateEvent::Review, ReviewTicket, ReviewQueue.front(), ReviewDepth,
                   ReviewDepth};
        }
        Current = job;
        Searching = true;
        // A stop meant for a search that had ended before it arrived must not fall on this one.
        Searcher->ClearStopRequest();
        lock.unlock();

        const std::string key = KeyOf(job.Position);
        const bool standard = job.Position.Variant == 0;
        bool complete = !standard;
        int reached = job.FromDepth - 1;
        for (int d = job.FromDepth; standard && d <= job.Depth; ++d) {
            TEstimateEvent event;
            if (!Search(job.Position, d, event.Values)) break;
            reached = d;
            event.EventLane = job.Lane;
            event.Ticket = job.Ticket;
            event.Key = key;
            event.Final = d == job.Depth;
            Post(std::move(event));
            complete = d == job.Depth;
        }

        lock.lock();
        Searching = false;
        const bool wanted = Wanted(job);
        if (job.Lane == TEstimateEvent::Review && wanted && complete) ReviewQueue.pop_front();
        // A board search still wanted but stopped (by a review request's stop falling on it)
        // goes on from the depth it reached.
        if (job.Lane == TEstimateEvent::Board && wanted && !complete) {
            BoardJob.FromDepth = reached + 1;
            BoardWaiting = true;
        }
    }
}

} // namespace analysis
