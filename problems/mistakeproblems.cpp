#include "problems/mistakeproblems.h"

#include "engine/gameboard.h"
#include "platform/sjis.h"

#include <cctype>

namespace mistakes {

namespace {

constexpr int StandardBoard = 0;
constexpr int YearDigits = 4;
constexpr int WinGoal = 1;
constexpr int DrawGoal = 0;

// The goal the best move kept and the move played gave away, if it did.
std::optional<int> ThrownAwayGoal(const analysis::TGameReviewRow& row)
{
    if (row.BestValue > 0 && row.Value <= 0) return WinGoal;
    if (row.BestValue == 0 && row.Value < 0) return DrawGoal;
    return std::nullopt;
}

// The number of a name in the table, added when it is new.
int NameNumber(std::vector<std::string>& table, const std::string& name)
{
    for (int i = 0; i < int(table.size()); ++i)
        if (table[i] == name) return i;
    table.push_back(name);
    return int(table.size()) - 1;
}

TProblemRecord RecordOf(const TGameBoard& engine, const TMistakeProblem& problem,
                        const TProblemRecord::TSource& source)
{
    if (engine.GetSetup() < 0) {
        const analysis::TBoardPosition position = analysis::PositionAt(engine, problem.Position);
        return TProblemRecord::FromPosition(source, position.Cells.data(), problem.GoalColour,
                                            problem.GoalKind);
    }
    std::vector<int> moves;
    for (int n = 0; n < engine.GetMoveCount(); ++n) moves.push_back(engine.MoveAt(n));
    return TProblemRecord::FromGame(source, engine.GetSetup(), moves, problem.GoalColour,
                                    problem.GoalKind);
}

} // namespace

std::vector<TMistakeProblem> FindMistakeProblems(const TGameBoard& engine,
                                                 const std::vector<analysis::TGameReviewRow>& rows)
{
    std::vector<TMistakeProblem> found;
    if (engine.GetVariant() != StandardBoard) return found;
    for (int i = 0; i < int(rows.size()); ++i) {
        const analysis::TGameReviewRow& row = rows[i];
        if (!row.Known || !row.Exact || !row.Mistake || row.Empties > MaxEmpties ||
            row.Empties < TProblemHeader::MinEmpties || !TProblemRecord::IsGoalColour(row.Colour))
            continue;
        if (const std::optional<int> goal = ThrownAwayGoal(row))
            found.push_back({i, row.Position, row.Empties, row.Colour, *goal});
    }
    return found;
}

int YearOfDate(const std::string& date)
{
    int run = 0, value = 0;
    int year = 0;
    sjis::ForEachChar(date, [&](std::size_t pos, std::size_t length) {
        if (year != 0) return;
        const unsigned char c = static_cast<unsigned char>(date[pos]);
        if (length == 1 && std::isdigit(c)) {
            value = value * 10 + (c - '0');
            ++run;
        } else {
            if (run == YearDigits) year = value;
            run = value = 0;
        }
    });
    if (year == 0 && run == YearDigits) year = value;
    return year;
}

int MakeMistakeProblems(const TGameBoard& engine, const GameHeaderTexts& texts,
                        const std::vector<analysis::TGameReviewRow>& rows, TProblemSet& set)
{
    set = TProblemSet{};
    const std::vector<TMistakeProblem> problems = FindMistakeProblems(engine, rows);
    if (problems.empty()) return 0;
    TProblemRecord::TSource source;
    source.Year = YearOfDate(texts.DateText);
    source.Tournament = NameNumber(set.TournamentNames, texts.PlaceText);
    source.BlackPlayer = NameNumber(set.PlayerNames, texts.BlackName);
    source.WhitePlayer = NameNumber(set.PlayerNames, texts.WhiteName);
    for (const TMistakeProblem& p : problems)
        set.Groups[p.Empties - TProblemHeader::MinEmpties].push_back(RecordOf(engine, p, source));
    return int(problems.size());
}

} // namespace mistakes
