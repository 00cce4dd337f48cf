#include "analysis/gameanalysis.h"

#include <algorithm>
#include <set>

namespace analysis {

std::optional<int> TPositionScores::ScoreOf(int square) const
{
    for (const exact::TMoveScore& m : Moves)
        if (m.Square == square) return m.Score;
    return std::nullopt;
}

std::vector<int> TPositionScores::BestMoves() const
{
    std::vector<int> best;
    if (!Complete || Kind != exact::TRootKind::Moves) return best;
    for (const exact::TMoveScore& m : Moves)
        if (m.Score == Score) best.push_back(m.Square);
    std::sort(best.begin(), best.end());
    return best;
}

TGameAnalysis::TGameAnalysis(std::size_t tableMegabytes, int threads, exact::TCountRule rule,
                             TAnalysisWorker::TNotify notify, const eval::TWeights* weights)
    : Worker(std::make_unique<TAnalysisWorker>(tableMegabytes, threads, rule, std::move(notify),
                                               weights))
{
}

void TGameAnalysis::Show(const std::optional<TBoardPosition>& position)
{
    const std::string key = position ? KeyOf(*position) : std::string();
    if (key == ShownKey && position.has_value() == ShownPosition.has_value()) return;
    ShownPosition = position;
    ShownKey = key;
    ShownPartial = {};
    if (!position || Solved.count(key) != 0) {
        ShownTicket = 0;
        Worker->CancelBoard();
        return;
    }
    ShownTicket = Worker->AnalyseBoard(*position);
    LastTicket = ShownTicket;
}

const TPositionScores* TGameAnalysis::Shown() const
{
    if (!ShownPosition) return nullptr;
    if (const TPositionScores* known = Known(ShownKey)) return known;
    return &ShownPartial;
}

void TGameAnalysis::Review(const std::vector<TBoardPosition>& positions)
{
    std::vector<TBoardPosition> wanted;
    std::set<std::string> asked;
    for (const TBoardPosition& p : positions) {
        const std::string key = KeyOf(p);
        if (Solved.count(key) == 0 && asked.insert(key).second) wanted.push_back(p);
    }
    if (wanted.empty())
        Worker->CancelReview();
    else
        LastTicket = Worker->StartReview(wanted);
}

void TGameAnalysis::CancelReview()
{
    Worker->CancelReview();
}

const TPositionScores* TGameAnalysis::Known(const std::string& key) const
{
    const auto it = Solved.find(key);
    return it == Solved.end() ? nullptr : &it->second;
}

TGameAnalysis::TChanges TGameAnalysis::Drain()
{
    TChanges changes;
    for (TEvent& event : Worker->TakeEvents()) {
        if (event.Ticket < FirstTicketOfGame) continue; // asked for the game before
        if (event.EventKind == TEvent::Solved) {
            TPositionScores& scores = Solved[event.Key];
            scores.Moves = std::move(event.Result.Moves);
            scores.Complete = true;
            scores.Kind = event.Result.Kind;
            scores.Score = event.Result.Score;
            changes.Solved = true;
            if (event.Key == ShownKey && ShownPosition) changes.Shown = true;
            continue;
        }
        // A move of a search that was replaced belongs to a position no longer on show.
        if (event.Ticket != ShownTicket || event.Key != ShownKey || ShownTicket == 0) continue;
        if (!ShownPartial.ScoreOf(event.Move.Square)) {
            ShownPartial.Moves.push_back(event.Move);
            changes.Shown = true;
        }
    }
    return changes;
}

void TGameAnalysis::Forget()
{
    Solved.clear();
    FirstTicketOfGame = LastTicket + 1;
    Worker->CancelReview();
    Show(std::nullopt);
}

} // namespace analysis
