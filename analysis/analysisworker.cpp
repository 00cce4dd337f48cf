#include "analysis/analysisworker.h"

namespace analysis {

TAnalysisWorker::TAnalysisWorker(std::size_t tableMegabytes, int threads, exact::TCountRule rule,
                                 TNotify notify, const eval::TWeights* weights)
    : Solver(tableMegabytes, threads, weights), Rule(rule), Notify(std::move(notify))
{
    Thread = std::thread(&TAnalysisWorker::Run, this);
}

TAnalysisWorker::~TAnalysisWorker()
{
    {
        std::lock_guard hold(Lock);
        Quit = true;
        if (Searching) Solver.RequestStop();
    }
    Wake.notify_all();
    Thread.join();
}

void TAnalysisWorker::StopIfSearching(TEvent::Lane lane)
{
    if (Searching && Current.Lane == lane) Solver.RequestStop();
}

uint64_t TAnalysisWorker::AnalyseBoard(const TBoardPosition& position)
{
    uint64_t ticket = 0;
    {
        std::lock_guard hold(Lock);
        ticket = BoardTicket = NextTicket++;
        BoardPosition = position;
        BoardWaiting = true;
        // Whatever runs gives way: an old board search is no longer wanted, a review search
        // comes back after the board.
        if (Searching) Solver.RequestStop();
    }
    Wake.notify_all();
    return ticket;
}

void TAnalysisWorker::CancelBoard()
{
    std::lock_guard hold(Lock);
    BoardTicket = NextTicket++;
    BoardWaiting = false;
    StopIfSearching(TEvent::Board);
}

uint64_t TAnalysisWorker::StartReview(const std::vector<TBoardPosition>& positions)
{
    uint64_t ticket = 0;
    {
        std::lock_guard hold(Lock);
        ticket = ReviewTicket = NextTicket++;
        ReviewQueue.assign(positions.begin(), positions.end());
        StopIfSearching(TEvent::Review);
    }
    Wake.notify_all();
    return ticket;
}

void TAnalysisWorker::CancelReview()
{
    std::lock_guard hold(Lock);
    ReviewTicket = NextTicket++;
    ReviewQueue.clear();
    StopIfSearching(TEvent::Review);
}

std::vector<TEvent> TAnalysisWorker::TakeEvents()
{
    std::lock_guard hold(Lock);
    std::vector<TEvent> events;
    events.swap(Outbox);
    return events;
}

bool TAnalysisWorker::Busy() const
{
    std::lock_guard hold(Lock);
    return Searching || HasWork();
}

bool TAnalysisWorker::HasWork() const
{
    return BoardWaiting || !ReviewQueue.empty();
}

bool TAnalysisWorker::Wanted(const TJob& job) const
{
    if (job.Lane == TEvent::Board) return job.Ticket == BoardTicket && !BoardWaiting;
    return job.Ticket == ReviewTicket;
}

void TAnalysisWorker::Post(TEvent event)
{
    {
        std::lock_guard hold(Lock);
        Outbox.push_back(std::move(event));
    }
    if (Notify) Notify();
}

void TAnalysisWorker::Run()
{
    std::unique_lock lock(Lock);
    for (;;) {
        Wake.wait(lock, [this] { return Quit || HasWork(); });
        if (Quit) return;
        TJob job;
        if (BoardWaiting) {
            job = {TEvent::Board, BoardTicket, BoardPosition};
            BoardWaiting = false;
        } else {
            // The position stays at the front until it is solved, so a search stopped for the
            // board starts again.
            job = {TEvent::Review, ReviewTicket, ReviewQueue.front()};
        }
        Current = job;
        Searching = true;
        lock.unlock();

        const std::string key = KeyOf(job.Position);
        auto onMove = [&](const exact::TMoveScore& move) {
            if (job.Lane != TEvent::Board) return;
            TEvent event;
            event.EventKind = TEvent::MoveScore;
            event.EventLane = job.Lane;
            event.Ticket = job.Ticket;
            event.Key = key;
            event.Move = move;
            Post(std::move(event));
        };
        exact::TSolveResult result;
        if (Solvable(job.Position.Variant))
            result = SolveAllMoves(Solver, job.Position, Rule, onMove);
        if (result.Complete) {
            TEvent event;
            event.EventKind = TEvent::Solved;
            event.EventLane = job.Lane;
            event.Ticket = job.Ticket;
            event.Key = key;
            event.Result = std::move(result);
            Post(std::move(event));
        }

        lock.lock();
        Searching = false;
        const bool wanted = Wanted(job);
        if (job.Lane == TEvent::Review && wanted &&
            (result.Complete || !Solvable(job.Position.Variant)))
            ReviewQueue.pop_front();
        // A stop request meant for a search that had just ended falls on the next one; a job
        // still wanted whose search was stopped so runs again.
        if (job.Lane == TEvent::Board && wanted && !result.Complete &&
            Solvable(job.Position.Variant))
            BoardWaiting = true;
    }
}

} // namespace analysis
