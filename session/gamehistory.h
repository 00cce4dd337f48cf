#pragma once

#include "engine/gameboard.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>

// The four texts shown beside the board, as the files keep them: Shift-JIS bytes.
struct TGameHeader {
    std::string Date;
    std::string Place;
    std::string Black;
    std::string White;
    bool operator==(const TGameHeader&) const = default;
};

// A game as the user had it before a command changed it: the record with the position shown,
// the header texts and the file.
struct TGameState {
    TGameBoard::TRecordCopy Record;
    TGameHeader Header;
    std::string FileName;
};

// The undo and redo stacks of the games replaced or changed. A new change forgets what could be
// redone; the oldest states go first once Depth are kept.
class TGameHistory {
public:
    static constexpr std::size_t Depth = 100;

    // The state before a change.
    void Remember(TGameState before)
    {
        Redos.clear();
        Undos.push_back(std::move(before));
        if (Undos.size() > Depth) Undos.pop_front();
    }
    bool CanUndo() const { return !Undos.empty(); }
    bool CanRedo() const { return !Redos.empty(); }
    std::size_t UndoCount() const { return Undos.size(); }
    // The state to go back to; now becomes what a redo brings back.
    std::optional<TGameState> Undo(TGameState now) { return Move(Undos, Redos, std::move(now)); }
    std::optional<TGameState> Redo(TGameState now) { return Move(Redos, Undos, std::move(now)); }
    void Clear()
    {
        Undos.clear();
        Redos.clear();
    }

private:
    static std::optional<TGameState> Move(std::deque<TGameState>& from, std::deque<TGameState>& to,
                                          TGameState now)
    {
        if (from.empty()) return std::nullopt;
        TGameState back = std::move(from.back());
        from.pop_back();
        to.push_back(std::move(now));
        if (to.size() > Depth) to.pop_front();
        return back;
    }

    std::deque<TGameState> Undos;
    std::deque<TGameState> Redos;
};
