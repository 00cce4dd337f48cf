#pragma once

#include <QString>

#include <cstdint>

// The look shared by the bitmap drawing and the drawing at any size. Lengths are in pixels of the
// bitmap's 28-pixel square; the drawing at any size scales them by its square over this one.
namespace boardstyle {

constexpr int BitmapCell = 28;
inline const QString PanelFontFace = QStringLiteral("ＭＳ ゴシック");
constexpr int32_t Black = 0x000000;
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t GuideRed = 0x0000FF;
constexpr int GuideRadius = 3;
// The analysis' scores: light text on the board, the best ones dark on a pale tile.
constexpr int32_t MarkText = 0xFFFFFF;
constexpr int32_t BestTile = 0x99FFFF;
constexpr int32_t BestText = 0x000000;
constexpr int BestTileInset = 2;
constexpr int MarkFontWeight = 700;
// Midgame estimates: light blue text of normal weight, the best on a pale orange tile, so that no
// one takes a guess for a proven score.
constexpr int32_t EstimateText = 0xFFE0A0;
constexpr int32_t EstimateBestTile = 0x80D0FF;
constexpr int EstimateFontWeight = 400;
// The labels' character cell: the square less this.
constexpr int LabelShrink = 4;

} // namespace boardstyle
