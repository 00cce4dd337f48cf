#include "problems/answerworker.h"

#include <algorithm>
#include <chrono>

namespace {

// Short enough that a stop request is noticed well within one pause.
constexpr int PauseSliceMs = 10;
// How often StopAndJoin() repeats its abort request: a search may start just after the first one.
constexpr auto AbortRepeat = std::chrono::milliseconds(1);

} // namespace

void TAnswerWorker::Start(int variant, const int32_t* cells, int colour, TNotify notify,
                          TSleep sleep)
{
    StopAndJoin();
    {
        std::lock_guard<std::mutex> hold(OutboxLock);
        Outbox.clear();
    }
    Board = std::make_unique<TGameBoard>();
    Board->LoadBoard(variant, cells, colour);
    Running = true;
    Ended = false;
    Thread = std::thread(&TAnswerWorker::Run, this, std::move(notify), std::move(sleep));
}

void TAnswerWorker::Stop()
{
    Running = false;
    if (Board) Board->AbortSearch();
}

void TAnswerWorker::StopAndJoin()
{
    Stop();
    if (!Thread.joinable()) return;
    while (!Ended) {
        Board->AbortSearch();
        std::this_thread::sleep_for(AbortRepeat);
    }
    Thread.join();
    Board.reset();
}

std::vector<TAnswerWorker::TStep> TAnswerWorker::TakeSteps()
{
    std::lock_guard<std::mutex> hold(OutboxLock);
    std::vector<TStep> steps;
    steps.swap(Outbox);
    return steps;
}

void TAnswerWorker::Post(const TStep& step, const TNotify& notify)
{
    {
        std::lock_guard<std::mutex> hold(OutboxLock);
        Outbox.push_back(step);
    }
    notify();
}

bool TAnswerWorker::Pause(const TSleep& sleep)
{
    for (int waited = 0; waited < PauseMs; waited += PauseSliceMs) {
        if (!Running) return false;
        sleep(std::min(PauseSliceMs, PauseMs - waited));
    }
    return Running;
}

void TAnswerWorker::Run(TNotify notify, TSleep sleep)
{
    TGameBoard& board = *Board;
    while (Pause(sleep)) {
        const int square = board.FindBestMove();
        // A move found after a stop request is not posted: the window has moved on.
        if (square < 0 || !Running) break;
        const int w = board.GetWidth();
        if (board.PlayMove(square % w, square / w, board.SideToMove()) == 0) break;
        Post(TStep{TStep::Move, square}, notify);
        if (board.IsGameOver()) break;
    }
    Running = false;
    Post(TStep{TStep::Finished, -1}, notify);
    Ended = true;
}
