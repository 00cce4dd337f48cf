#pragma once

#include "analysis/analysisboard.h"
#include "analysis/estimateworker.h"
#include "analysis/gamereview.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace analysis {

// The midgame estimates of the game in the main window, on the owner's thread, beside the exact
// scores of TGameAnalysis: the worker, and the deepest estimate found of every position, so that
// stepping back and forth shows them at once. A deeper estimate replaces a shallower one, never
// the reverse, whichever request it came from; so a result that arrives late never undoes a
// better one. Results of a replaced board request still count when they are deeper than what is
// known: they are true of their position whenever they were asked.
class TGameEstimates {
public:
    // weights must outlive this object.
    TGameEstimates(const eval::TWeights& weights, std::size_t tableMegabytes, int threads,
                   TEstimateWorker::TNotify notify);

    // The position on show and the depth to deepen it to, or none. Starts its search unless an
    // estimate of that depth is known; stops the search of the one before.
    void Show(const std::optional<TBoardPosition>& position, int depth);
    // The deepest estimate of the position on show, or nullptr (none on show, or none yet).
    const TPositionValues* Shown() const;
    bool ShownFinal() const;

    // Estimates the positions not yet known at depth, in order; replaces the review before.
    void Review(const std::vector<TBoardPosition>& positions, int depth);
    void CancelReview();
    // The deepest estimate known of a position, or nullptr.
    const TPositionValues* Known(const std::string& key) const;

    struct TChanges {
        bool Shown = false; // the estimate of the position on show
        bool Known = false; // any position's estimate
    };
    TChanges Drain();
    // Forgets every position and stops all work; nothing is on show until the next Show.
    void Forget();
    bool Busy() const { return Worker->Busy(); }

private:
    std::map<std::string, TPositionValues> Values;
    std::optional<TBoardPosition> ShownPosition;
    std::string ShownKey;
    int ShownDepth = 0;
    uint64_t LastTicket = 0;
    uint64_t FirstTicketOfGame = 0;
    std::unique_ptr<TEstimateWorker> Worker;
};

} // namespace analysis
