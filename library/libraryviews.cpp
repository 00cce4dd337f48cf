#include "library/libraryviews.h"

#include "engine/gameboard.h"

#include <algorithm>
#include <numeric>

namespace {

bool AnySelected(const std::vector<bool>& selected)
{
    return std::find(selected.begin(), selected.end(), true) != selected.end();
}

bool RowSelected(const std::vector<bool>& selected, size_t row)
{
    return row < selected.size() && selected[row];
}

template <typename Compare>
void SortRows(std::vector<TListRow>& rows, int key, const TTextCompare& compareText,
              Compare compare)
{
    // A row never goes before itself: the totals row's rule "first in both directions" would
    // otherwise say it does, which no sort may be told.
    std::stable_sort(rows.begin(), rows.end(), [&](const TListRow& a, const TListRow& b) {
        return a.Data != b.Data && compare(a, b, key, compareText) < 0;
    });
}

} // namespace

int NextSortKey(int currentKey, int column)
{
    return currentKey == column + 1 ? -(column + 1) : column + 1;
}

void SortGameRows(std::vector<TListRow>& rows, int key, const TTextCompare& compareText)
{
    SortRows(rows, key, compareText, CompareGameRows);
}

void SortMoveRows(std::vector<TListRow>& rows, int key, const TTextCompare& compareText)
{
    SortRows(rows, key, compareText, CompareMoveRows);
}

std::vector<int32_t> ShownMoveSequence(const TGameBoard& board)
{
    std::vector<int32_t> moves;
    for (int n = 0; n < board.GetCurrent(); ++n) moves.push_back(board.MoveAt(n));
    moves.push_back(-1);
    return moves;
}

bool OffersMove(const std::vector<TListRow>& moveRows, int square)
{
    if (square < 0 || moveRows.empty()) return false;
    return std::any_of(moveRows.begin() + 1, moveRows.end(),
                       [square](const TListRow& row) { return MoveRowSquare(row) == square; });
}

std::vector<int32_t> NameOrder(const std::vector<TNameEntry>& names,
                               const TTextCompare& compareText)
{
    std::vector<int32_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return compareText(names[a].Name, names[b].Name) < 0;
    });
    return order;
}

void ApplyNameSelection(const std::vector<int32_t>& order, const std::vector<bool>& selected,
                        const std::function<void(int number, bool chosen)>& select)
{
    const bool some = AnySelected(selected);
    for (size_t row = 0; row < order.size(); ++row) {
        if (some)
            select(order[row], RowSelected(selected, row));
        else
            select(static_cast<int>(row), true);
    }
}

std::vector<std::string> FilesToLoad(const std::vector<std::string>& files,
                                     const std::vector<bool>& selected)
{
    if (!AnySelected(selected)) return files;
    std::vector<std::string> chosen;
    for (size_t row = 0; row < files.size(); ++row)
        if (RowSelected(selected, row)) chosen.push_back(files[row]);
    return chosen;
}
