#include "play/playworker.h"

#include "solver/evaluation.h"
#include "solver/midgame.h"

namespace play {

TPlayWorker::TPlayWorker(const eval::TWeights& weights, std::size_t tableMegabytes, int threads,
                         TNotify notify)
    : Searcher(std::make_unique<midgame::TMidgameSearch>(weights, tableMegabytes, threads)),
      Notify(std::move(notify))
{
    Thread = std::thread(&TPlayWorker::Run, this);
}

TPlayWorker::~TPlayWorker()
{
    {
        std::lock_guard hold(Lock);
        Quit = true;
        if (Searching) Searcher->RequestStop();
    }
    Wake.notify_all();
    Thread.join();
}

uint64_t TPlayWorker::Ask(const analysis::TBoardPosition& position, int depth, int exactEmpties)
{
    uint64_t ticket = 0;
    {
        std::lock_guard hold(Lock);
        ticket = WantedTicket = NextTicket++;
        Request = {ticket, position, depth, exactEmpties};
        Waiting = true;
        if (Searching) Searcher->RequestStop();
    }
    Wake.notify_all();
    return ticket;
}

void TPlayWorker::Cancel()
{
    std::lock_guard hold(Lock);
    WantedTicket = NextTicket++;
    Waiting = false;
    if (Searching) Searcher->RequestStop();
}

std::vector<TProgramMove> TPlayWorker::TakeMoves()
{
    std::lock_guard hold(Lock);
    std::vector<TProgramMove> moves;
    moves.swap(Outbox);
    return moves;
}

bool TPlayWorker::Busy() const
{
    std::lock_guard hold(Lock);
    return Searching || Waiting;
}

void TPlayWorker::Run()
{
    std::unique_lock lock(Lock);
    for (;;) {
        Wake.wait(lock, [this] { return Quit || Waiting; });
        if (Quit) return;
        const TRequest request = Request;
        Waiting = false;
        Searching = true;
        // A stop meant for the search before must not fall on this one.
        Searcher->ClearStopRequest();
        Searcher->SetExactEmpties(request.ExactEmpties);
        lock.unlock();

        const exact::TPosition8 root =
            exact::PositionFromCells(request.Position.Cells.data(), request.Position.Side);
        const midgame::TMidgameResult result = Searcher->SearchBest(root, request.Depth);

        lock.lock();
        Searching = false;
        if (result.Complete && request.Ticket == WantedTicket) {
            TProgramMove move;
            move.Ticket = request.Ticket;
            move.Key = analysis::KeyOf(request.Position);
            move.Square = result.Kind == exact::TRootKind::Moves ? result.BestMove : -1;
            move.Score = result.Score;
            move.Depth = result.Depth;
            move.Exact = result.Exact;
            Outbox.push_back(std::move(move));
            lock.unlock();
            if (Notify) Notify();
            lock.lock();
        }
    }
}

} // namespace play
