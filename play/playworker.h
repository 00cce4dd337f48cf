#pragma once

#include "analysis/analysisboard.h"

#include <condition_variable>
#include <cstdint>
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

namespace play {

// The program's move in a game against it: the best move of the midgame search at the level's
// depth, or the exact solver's once the position has few enough empties.
struct TProgramMove {
    uint64_t Ticket = 0;
    std::string Key; // KeyOf the position it was asked for
    int Square = -1; // as the board numbers it; -1 when the position had no move
    int Score = 0;   // the search's value, the mover's view
    int Depth = 0;
    bool Exact = false;
};

// One thread with one midgame search that finds the program's moves, so that the window never
// waits for them. One request at a time: a new one (or Cancel) stops the one before, whose
// answer is then never posted. notify runs on the worker thread with no lock held; the owner
// takes the answers with TakeMoves on its own thread and checks the ticket and the key against
// what it asked last.
class TPlayWorker {
public:
    using TNotify = std::function<void()>;

    // weights must outlive the worker.
    TPlayWorker(const eval::TWeights& weights, std::size_t tableMegabytes, int threads,
                TNotify notify);
    ~TPlayWorker();
    TPlayWorker(const TPlayWorker&) = delete;
    TPlayWorker& operator=(const TPlayWorker&) = delete;

    // The Standard board only. depth: plies of the midgame search; exactEmpties: at this many
    // empties or fewer the exact solver answers.
    uint64_t Ask(const analysis::TBoardPosition& position, int depth, int exactEmpties);
    void Cancel();
    std::vector<TProgramMove> TakeMoves();
    bool Busy() const;

private:
    struct TRequest {
        uint64_t Ticket = 0;
        analysis::TBoardPosition Position;
        int Depth = 1;
        int ExactEmpties = 0;
    };
    void Run();

    std::unique_ptr<midgame::TMidgameSearch> Searcher;
    const TNotify Notify;
    mutable std::mutex Lock;
    std::condition_variable Wake;
    bool Quit = false;
    uint64_t NextTicket = 1;
    uint64_t WantedTicket = 0;
    bool Waiting = false;
    bool Searching = false;
    TRequest Request;
    std::vector<TProgramMove> Outbox;
    std::thread Thread;
};

} // namespace play
