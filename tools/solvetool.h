#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// velmora-solve: exact endgame results for positions read one a line (see README.md for the
// format). Kept apart from the entry point so that the tests run it on strings.
//
// Input lines: a 64- or 100-square board (X, O, - or ., and # on the removed Octo corners) and
// the side to move (X or O), as the board strings of engine/boardstring.h read them (OBF lines
// included), or a row of an endgame suite
// in the form id<TAB>board<TAB>side<TAB>... . Blank lines and lines starting with '#' that
// are no Octo board are skipped. Each other line gives one output line:
//   best<TAB>score<TAB>nodes<TAB>seconds[<TAB>move:score ...]
// or "error: " and the reason.
int RunSolveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err);

std::string SolveToolUsage();
