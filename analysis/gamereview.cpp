#include "analysis/gamereview.h"

#include "analysis/gameanalysis.h"
#include "engine/gameboard.h"
#include "session/movelines.h"

#include <algorithm>

namespace analysis {

std::optional<int> TPositionValues::ValueOf(int square) const
{
    for (const TMoveValue& m : Moves)
        if (m.Square == square) return m.Value;
    return std::nullopt;
}

std::optional<int> TPositionValues::Best() const
{
    if (Moves.empty()) return std::nullopt;
    return std::max_element(Moves.begin(), Moves.end(),
                            [](const auto& a, const auto& b) { return a.Value < b.Value; })
        ->Value;
}

std::vector<int> TPositionValues::BestMoves() const
{
    std::vector<int> best;
    const std::optional<int> top = Best();
    if (!top) return best;
    for (const TMoveValue& m : Moves)
        if (m.Value == *top) best.push_back(m.Square);
    std::sort(best.begin(), best.end());
    return best;
}

std::optional<TPositionValues> ExactValues(const TPositionScores* scores)
{
    if (!scores || !scores->Complete || scores->Kind != exact::TRootKind::Moves ||
        scores->Moves.empty())
        return std::nullopt;
    TPositionValues values;
    values.Exact = true;
    for (const exact::TMoveScore& m : scores->Moves) values.Moves.push_back({m.Square, m.Score});
    return values;
}

TValueLookup PreferExact(TLookup exactScores, TValueLookup estimates)
{
    return [exactScores = std::move(exactScores), estimates = std::move(estimates)](
               const TBoardPosition& position,
               const std::string& key) -> std::optional<TPositionValues> {
        if (exactScores)
            if (std::optional<TPositionValues> exact = ExactValues(exactScores(key))) return exact;
        if (estimates) return estimates(position, key);
        return std::nullopt;
    };
}

TReviewPlan PlanGameReview(const TGameBoard& engine, int exactLimit)
{
    TReviewPlan plan;
    if (!Solvable(engine.GetVariant())) return plan;
    for (int p = engine.GetMoveCount() - 1; p >= 0; --p) {
        const TBoardPosition position = PositionAt(engine, p);
        (EmptiesOf(position) <= exactLimit ? plan.Exact : plan.Estimated).push_back(position);
    }
    return plan;
}

TReviewProgress ReviewProgressOf(const std::vector<TGameReviewRow>& rows, int exactLimit, int depth)
{
    TReviewProgress progress;
    progress.Total = int(rows.size());
    for (const TGameReviewRow& row : rows)
        progress.Done += row.Empties <= exactLimit ? row.Known && row.Exact
                                                   : row.Known && (row.Exact || row.Depth >= depth);
    return progress;
}

std::vector<TGameReviewRow> BuildGameReview(const TGameBoard& engine, const TValueLookup& values,
                                            int mistakeLoss)
{
    std::vector<TGameReviewRow> rows;
    const std::vector<TMoveLine> lines = BuildMoveLines(engine);
    for (int i = 0; i < int(lines.size()); ++i) {
        const TMoveLine& line = lines[i];
        if (line.LineKind != TMoveLine::Move) continue;
        TGameReviewRow row;
        row.Position = line.Position - 1;
        row.Number = i;
        row.Colour = line.Colour;
        row.Square = line.Square;
        const TBoardPosition position = PositionAt(engine, row.Position);
        row.Empties = EmptiesOf(position);
        const std::optional<TPositionValues> known =
            values ? values(position, KeyOf(position)) : std::nullopt;
        const std::optional<int> played = known ? known->ValueOf(row.Square) : std::nullopt;
        if (played) {
            row.Known = true;
            row.Exact = known->Exact;
            row.Depth = known->Exact ? 0 : known->Depth;
            row.Value = *played;
            row.BestValue = *known->Best();
            row.BestMoves = known->BestMoves();
            row.Loss = row.BestValue - row.Value;
            row.Mistake = row.Loss >= mistakeLoss;
        }
        rows.push_back(row);
    }
    return rows;
}

int BlackValue(const TGameReviewRow& row)
{
    return row.Colour == 2 ? -row.Value : row.Value;
}

TGameReviewTotals SumGameReview(const std::vector<TGameReviewRow>& rows)
{
    TGameReviewTotals totals;
    for (const TGameReviewRow& row : rows) {
        if (!row.Known) continue;
        ++totals.Known;
        totals.Exact += row.Exact;
        if (row.Colour != 1 && row.Colour != 2) continue;
        totals.Lost[row.Colour - 1] += row.Loss;
        totals.Mistakes[row.Colour - 1] += row.Mistake;
    }
    return totals;
}

int RowAtPosition(const std::vector<TGameReviewRow>& rows, int position)
{
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[i].Position == position) return i;
    return -1;
}

int NextMistake(const std::vector<TGameReviewRow>& rows, int position)
{
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[i].Mistake && rows[i].Position > position) return i;
    return -1;
}

int PreviousMistake(const std::vector<TGameReviewRow>& rows, int position)
{
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (rows[i].Mistake && rows[i].Position < position) return i;
    return -1;
}

std::vector<TGraphPoint> GraphPoints(const std::vector<TGameReviewRow>& rows)
{
    std::vector<TGraphPoint> points;
    for (int i = 0; i < int(rows.size()); ++i) {
        const TGameReviewRow& row = rows[i];
        TGraphPoint p;
        p.Row = i;
        p.Number = row.Number;
        p.Position = row.Position;
        p.Known = row.Known;
        p.Exact = row.Exact;
        p.BlackValue = row.Known ? BlackValue(row) : 0;
        p.Mistake = row.Mistake;
        p.Colour = row.Colour;
        points.push_back(p);
    }
    return points;
}

} // namespace analysis
