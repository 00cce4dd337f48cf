#include "analysis/review.h"

#include "engine/gameboard.h"
#include "session/movelines.h"

namespace analysis {

int FirstReviewPosition(const TGameBoard& engine, int limit)
{
    if (!Solvable(engine.GetVariant())) return -1;
    for (int p = 0; p < engine.GetMoveCount(); ++p)
        if (EmptiesOf(PositionAt(engine, p)) <= limit) return p;
    return -1;
}

std::vector<TBoardPosition> ReviewPositions(const TGameBoard& engine, int limit)
{
    std::vector<TBoardPosition> positions;
    const int first = FirstReviewPosition(engine, limit);
    if (first < 0) return positions;
    for (int p = engine.GetMoveCount() - 1; p >= first; --p)
        positions.push_back(PositionAt(engine, p));
    return positions;
}

std::vector<TReviewRow> BuildReviewRows(const TGameBoard& engine, int limit, const TLookup& known)
{
    std::vector<TReviewRow> rows;
    const int first = FirstReviewPosition(engine, limit);
    if (first < 0) return rows;
    const std::vector<TMoveLine> lines = BuildMoveLines(engine);
    for (int i = 0; i < int(lines.size()); ++i) {
        const TMoveLine& line = lines[i];
        if (line.LineKind != TMoveLine::Move || line.Position - 1 < first) continue;
        TReviewRow row;
        row.Position = line.Position - 1;
        row.Number = i;
        row.Colour = line.Colour;
        row.Square = line.Square;
        const TPositionScores* scores = known(KeyOf(PositionAt(engine, row.Position)));
        const std::optional<int> played = scores ? scores->ScoreOf(row.Square) : std::nullopt;
        if (scores && scores->Complete && played) {
            row.Known = true;
            row.Score = *played;
            row.BestScore = scores->Score;
            row.BestMoves = scores->BestMoves();
            row.Loss = row.BestScore - row.Score;
        }
        rows.push_back(row);
    }
    return rows;
}

TReviewTotals SumReview(const std::vector<TReviewRow>& rows)
{
    TReviewTotals totals;
    for (const TReviewRow& row : rows) {
        if (!row.Known) continue;
        ++totals.Known;
        if (row.Colour == 1 || row.Colour == 2) totals.Lost[row.Colour - 1] += row.Loss;
    }
    return totals;
}

} // namespace analysis
