#pragma once

#include "engine/gameboard.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

#include <vector>

class QImage;
class QPainter;

// The board drawn at any size, for a window that grows: the same panel as the bitmap drawing
// (margins with the labels, the grid, the Octo board's corners, discs, guide marks and the
// analysis' marks), painted as shapes with antialiasing at the size it is shown, so that it is
// sharp at every size and on high-density screens. The bitmap drawing (TGameBoard::Draw on a
// canvas) stays what exports and the applet page use; this one is only for the screen.
//
// A layout places a board of one variant in a target rectangle: squares of a whole number of
// device pixels, so that every grid line falls on device pixels and all squares are equal, the
// panel centred in the target. The window builds one per size and uses it both to paint and to
// find the square under the mouse. Coordinates are logical (the painter's) pixels.
class TBoardLayout {
public:
    TBoardLayout() = default;
    TBoardLayout(int variant, const QRectF& target, qreal devicePixelRatio);

    // The size of the board image of the main window at its bitmap squares, the smallest the
    // board is meant to be shown at.
    static QSize BitmapSize(int variant);

    int Variant() const { return VariantShown; }
    int Side() const { return SideCount; }
    qreal DevicePixelRatio() const { return Ratio; }
    // The side of a square from one grid line to the next.
    qreal Cell() const { return Logical(CellDevice); }
    qreal LineWidth() const { return Logical(LineDevice); }
    // The panel: the grid with a margin of one square around it.
    QRectF Panel() const;
    // The grid, from the outside of its first line to the outside of its last.
    QRectF Grid() const;
    // The inside of square (x, y), between its grid lines.
    QRectF Square(int x, int y) const;
    QRectF Square(int square) const { return Square(square % SideCount, square / SideCount); }
    // The square (y * side + x) under a point, or -1 off the grid and on a removed Octo corner.
    int SquareAt(const QPointF& point) const;

private:
    qreal Logical(int device) const { return device / Ratio; }

    int VariantShown = 0;
    int SideCount = 8;
    qreal Ratio = 1;
    int CellDevice = 28;
    int LineDevice = 1;
    int LeftDevice = 0; // the panel's top-left corner, device pixels
    int TopDevice = 0;
};

// Paints the position shown as TGameBoard::Draw does, laid out by layout; the rest of the
// layout's target takes the margin colour.
void PaintBoard(QPainter& painter, const TGameBoard& board, const TBoardLayout& layout,
                const QRectF& target, const std::vector<TGameBoard::TSquareMark>& marks = {});

// The board painted into an image of size logical pixels at a device pixel ratio (the image holds
// size * ratio pixels and says its ratio); a null image for an empty size.
QImage RenderBoard(const TGameBoard& board, QSize size, qreal devicePixelRatio,
                   const std::vector<TGameBoard::TSquareMark>& marks = {});
