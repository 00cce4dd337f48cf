#include "analysis/gameestimates.h"

#include <set>

namespace analysis {

TGameEstimates::TGameEstimates(const eval::TWeights& weights, std::size_t tableMegabytes,
                               int threads, TEstimateWorker::TNotify notify)
    : Worker(std::make_unique<TEstimateWorker>(weights, tableMegabytes, threads, std::move(notify)))
{
}

void TGameEstimates::Show(const std::optional<TBoardPosition>& position, int depth)
{
    const std::string key = position ? KeyOf(*position) : std::string();
    if (key == ShownKey && position.has_value() == ShownPosition.has_value() && depth == ShownDepth)
        return;
    ShownPosition = position;
    ShownKey = key;
    ShownDepth = depth;
    const TPositionValues* known = position ? Known(key) : nullptr;
    if (!position || (known && known->Depth >= depth)) {
        Worker->CancelBoard();
        return;
    }
    // Deepening goes on from what is known: the marks on show stay until a deeper one comes.
    LastTicket = Worker->AnalyseBoard(*position, known ? known->Depth + 1 : 1, depth);
}

const TPositionValues* TGameEstimates::Shown() const
{
    return ShownPosition ? Known(ShownKey) : nullptr;
}

bool TGameEstimates::ShownFinal() const
{
    const TPositionValues* shown = Shown();
    return shown && shown->Depth >= ShownDepth;
}

void TGameEstimates::Review(const std::vector<TBoardPosition>& positions, int depth)
{
    std::vector<TBoardPosition> wanted;
    std::set<std::string> asked;
    for (const TBoardPosition& p : positions) {
        const std::string key = KeyOf(p);
        const TPositionValues* known = Known(key);
        if ((!known || known->Depth < depth) && asked.insert(key).second) wanted.push_back(p);
    }
    if (wanted.empty())
        Worker->CancelReview();
    else
        LastTicket = Worker->StartReview(wanted, depth);
}

void TGameEstimates::CancelReview()
{
    Worker->CancelReview();
}

const TPositionValues* TGameEstimates::Known(const std::string& key) const
{
    const auto it = Values.find(key);
    return it == Values.end() ? nullptr : &it->second;
}

TGameEstimates::TChanges TGameEstimates::Drain()
{
    TChanges changes;
    for (TEstimateEvent& event : Worker->TakeEvents()) {
        if (event.Ticket < FirstTicketOfGame) continue; // asked for the game before
        auto it = Values.find(event.Key);
        if (it != Values.end() && it->second.Depth >= event.Values.Depth) continue;
        Values[event.Key] = std::move(event.Values);
        changes.Known = true;
        if (ShownPosition && event.Key == ShownKey) changes.Shown = true;
    }
    return changes;
}

void TGameEstimates::Forget()
{
    Values.clear();
    FirstTicketOfGame = LastTicket + 1;
    Worker->CancelReview();
    Show(std::nullopt, 0);
}

} // namespace analysis
