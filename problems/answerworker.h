#pragma once

#include "engine/gameboard.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The automatic answer of an endgame problem: both sides' best moves from the problem position to
// the end of the game, one move per pause, found by the exact search on a thread of its own.
//
// The worker plays on its own copy of the position, so the window's engine is only ever touched
// on the window's thread. Each move found becomes a step in the worker's outbox, and Notify
// (called on the worker thread) tells the window there is something to take; the window takes the
// steps with TakeSteps on its own thread, in order, and plays them on its own board. After the
// last move, or when the search gives no move, or when stopped, one Finished step ends the list.
// The outbox is the only data the two threads share besides the flags, and a mutex guards it.
//
// Stop() only asks: it clears the running flag and interrupts a search under way, and returns at
// once; the worker ends after its current step. StopAndJoin() ends the worker and joins it; it
// never depends on the window's thread, so the window may call it from any of its handlers. The
// exact search has one state for the whole program, so nobody else may search until StopAndJoin()
// returned. Start() begins with StopAndJoin() and empties the outbox, so the steps a window takes
// afterwards are all the new answer's.
class TAnswerWorker {
public:
    struct TStep {
        enum Kind { Move, Finished };
        Kind StepKind = Finished;
        int Square = -1; // Move: the square index played (y * 8 + x)
    };
    using TNotify = std::function<void()>;
    using TSleep = std::function<void(int milliseconds)>;

    static constexpr int PauseMs = 350;

    TAnswerWorker() = default;
    ~TAnswerWorker() { StopAndJoin(); }
    TAnswerWorker(const TAnswerWorker&) = delete;
    TAnswerWorker& operator=(const TAnswerWorker&) = delete;

    // Starts playing from the given position (100 cells as the engine holds them) with colour to
    // move.
    void Start(int variant, const int32_t* cells, int colour, TNotify notify, TSleep sleep);
    void Stop();
    void StopAndJoin();
    // The steps made since the last call, oldest first.
    std::vector<TStep> TakeSteps();
    // Whether the worker still plays (it may still be ending after Stop()).
    bool IsRunning() const { return Running.load(); }

private:
    void Run(TNotify notify, TSleep sleep);
    // The pause before a move, cut short by Stop(); false when stopped.
    bool Pause(const TSleep& sleep);
    void Post(const TStep& step, const TNotify& notify);

    std::atomic<bool> Running{false};
    std::atomic<bool> Ended{true};
    std::mutex OutboxLock;
    std::vector<TStep> Outbox;
    // Used by the worker alone while it runs; the window's side only asks it to abort a search.
    std::unique_ptr<TGameBoard> Board;
    std::thread Thread;
};
