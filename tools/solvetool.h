#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// velmora-solve: exact endgame results for positions read one a line (see README.md for the
// format). Kept apart from the entry point so that the tests run it on strings.
//
// Input lines: a 64- or 100-square board (X, O, - or ., and # on the removed Octo corners) and
// the side to move (X or O), as the board strings of engine/boardstring.h read them (OBF lines
// included), or a row of an endgame suite in the form id<TAB>board<TAB>side<TAB>... . Lines end
// in LF, CR LF or CR. Blank lines and comments (a '#' first, unless the line starts with an Octo
// board's first row) are skipped; every other line gives exactly one output line:
//   best<TAB>score<TAB>nodes<TAB>seconds[<TAB>move:score ...]
// or "error: " and the reason. With a time limit a position given up on shows the best move
// proven so far and ">=" its score ("?" for both before any is proven).
//
// Returns the exit status: 0, 2 for a refused option, 1 when the output cannot be written or the
// input read (with a message on err), 141 quietly when the output is a closed pipe (EPIPE).
int RunSolveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err);

std::string SolveToolUsage();
