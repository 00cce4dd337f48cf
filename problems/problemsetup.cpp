#include "problems/problemsetup.h"

#include "problems/problemfile.h"

#include <string>

// A stored game's squares up to its end mark.
std::vector<int> StoredSquares(const TProblemRecord& record)
{
    std::vector<int> squares;
    for (int i = 0; i < TProblemRecord::DataBytes; ++i) {
        const int m = record.Data()[i];
        if ((m & TProblemRecord::EndFlag) != 0) break;
        squares.push_back(m);
    }
    return squares;
}

TGameHeader ProblemHeaderOf(const TProblemRecord& record, const TNameTable& playerNames,
                            const TNameTable& tournamentNames)
{
    return {std::to_string(record.Year()), tournamentNames.Name(record.Tournament()),
            playerNames.Name(record.BlackPlayer()), playerNames.Name(record.WhitePlayer())};
}

TProblemSetUp ProblemSetUpOf(const TProblemHeader& header, const TProblemRecord& record,
                             int empties, const TNameTable& playerNames,
                             const TNameTable& tournamentNames)
{
    TProblemSetUp problem;
    problem.Variant = header.BoardType;
    problem.GoalColour = record.GoalColour();
    problem.GoalKind = record.GoalKind();
    problem.Header = ProblemHeaderOf(record, playerNames, tournamentNames);
    if (record.StoresPosition()) {
        problem.GivenPosition = true;
        problem.Cells.assign(record.Data(), record.Data() + TProblemRecord::DataBytes);
        problem.SideToMove = problem.GoalColour;
    } else {
        problem.Setup = record.StartSetup();
        problem.Moves = StoredSquares(record);
        problem.Empties = empties;
    }
    return problem;
}
