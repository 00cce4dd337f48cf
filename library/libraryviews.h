#pragma once

#include "library/gamelibrary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TGameBoard;

// What the library window and the game selection dialog work out from the model before they
// put it on screen: the list views' sort keys and orders, the small board's move sequence, the
// display order of the name lists and what a choice in the selection dialog selects and loads.

// The key after a click on column (from 0) of a list view whose key is currentKey: ascending on
// the first click, +(column + 1), and reversed on every further click on the same column.
int NextSortKey(int currentKey, int column);

// Sort the rows of the game list or the next-move list for a key (CompareGameRows and
// CompareMoveRows). Rows that compare equal keep their order, so sorting twice by the same column
// in opposite directions reverses the rows exactly where their values differ.
void SortGameRows(std::vector<TListRow>& rows, int key, const TTextCompare& compareText);
void SortMoveRows(std::vector<TListRow>& rows, int key, const TTextCompare& compareText);

// The moves of the board's record up to the position shown, ended by -1, as the library's
// queries take a move sequence.
std::vector<int32_t> ShownMoveSequence(const TGameBoard& board);

// Whether a next-move row other than the totals row offers the square.
bool OffersMove(const std::vector<TListRow>& moveRows, int square);

// For each row of a sorted name list, the number of its entry in the name table. Names are in
// compareText order; equal names keep the order of the file.
std::vector<int32_t> NameOrder(const std::vector<TNameEntry>& names,
                               const TTextCompare& compareText);

// Hands a list box's choice to select(number, chosen): with some rows selected, every row's
// entry (order[row]) is chosen exactly when its row is; with none, every number 0 .. rows - 1
// counts as chosen. selected holds one flag per row.
void ApplyNameSelection(const std::vector<int32_t>& order, const std::vector<bool>& selected,
                        const std::function<void(int number, bool chosen)>& select);

// The game files to load, in row order: the selected ones, or all when none is selected.
std::vector<std::string> FilesToLoad(const std::vector<std::string>& files,
                                     const std::vector<bool>& selected);
