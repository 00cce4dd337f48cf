#include "engine/boardstyle.h"
#include "engine/gameboard.h"
#include "platform/canvas.h"

#include <QString>

using namespace boardstyle;

namespace {

void FilledBox(TCanvas& c, int32_t fill, int32_t outline, int l, int t, int r, int b)
{
    c.SetBrushColor(fill);
    c.SetPenColor(outline);
    c.Rectangle(l, t, r, b);
}

void Disc(TCanvas& c, int32_t fill, int32_t outline, int cx, int cy, int r)
{
    c.SetBrushColor(fill);
    c.SetPenColor(outline);
    c.Ellipse(cx - r, cy - r, cx + r, cy + r);
}

} // namespace

void TGameBoard::SetImages(TCanvas* boardImage, TCanvas* discImage)
{
    BoardImage = boardImage;
    DiscImage = discImage;
}

void TGameBoard::DrawBoardBackground(TCanvas& image, int variant, int x, int y) const
{
    const TCanvas::State saved = image.SaveState();
    const int x0 = x + LeftMargin, y0 = y + TopMargin;
    const int cw = CellWidth, ch = CellHeight;
    const int n = SideOf(variant);

    // The panel is 336 pixels square, but the 10 x 10 boards show 337: the slot's last column and
    // row take the margin colour too, so no stripe of the unpainted image shows at their edges.
    FilledBox(image, MarginColor, MarginColor, x, y, x + PanelPitch, y + PanelPitch);
    FilledBox(image, BoardColor, LineColor, x0, y0, x0 + n * cw + 1, y0 + n * ch + 1);

    image.SetFont(PanelFontFace, CellWidth - LabelShrink);
    image.SetTextColor(Black);
    for (int i = 0; i < n; ++i) {
        image.TextOut(x0 + i * cw + cw / 2, y0 - 4, QString::fromStdString(ColumnLabels[0][i]),
                      TCanvas::TextAlign::BottomCenter);
        // The two-digit "10" of the Perfect board sits one pixel higher than the other rows.
        const int lift = (variant == 1 && i == 9) ? 1 : 0;
        image.TextOut(x0 - cw / 2, y0 + (i + 1) * cw - 3 - lift,
                      QString::fromStdString(RowLabels[0][i]), TCanvas::TextAlign::BottomCenter);
    }

    image.SetPenColor(LineColor);
    for (int i = 1; i < n; ++i) {
        image.Line(x0 + i * cw, y0, x0 + i * cw, y0 + n * cw);
        image.Line(x0, y0 + i * cw, x0 + n * cw, y0 + i * cw);
    }

    if (variant == 2) {
        const int boxes[8][4] = {
            {x0 + 1, y0 + 1, x0 + 2 * cw, y0 + ch},
            {x0 + 1, y0 + 1, x0 + cw, y0 + 2 * ch},
            {x0 + 8 * cw + 1, y0 + 1, x0 + 10 * cw, y0 + ch},
            {x0 + 9 * cw + 1, y0 + 1, x0 + 10 * cw, y0 + 2 * ch},
            {x0 + 1, y0 + 9 * ch + 1, x0 + 2 * cw, y0 + 10 * ch},
            {x0 + 1, y0 + 8 * ch + 1, x0 + cw, y0 + 10 * ch},
            {x0 + 8 * cw + 1, y0 + 9 * ch + 1, x0 + 10 * cw, y0 + 10 * ch},
            {x0 + 9 * cw + 1, y0 + 8 * ch + 1, x0 + 10 * cw, y0 + 10 * ch},
        };
        for (const auto& b : boxes)
            FilledBox(image, CornerColor, CornerColor, b[0], b[1], b[2], b[3]);
    }
    image.RestoreState(saved);
}

void TGameBoard::DrawDiscSprites(TCanvas& image) const
{
    const TCanvas::State saved = image.SaveState();
    const int cw = CellWidth, ch = CellHeight, r = DiscRadius;
    FilledBox(image, Black, Black, 0, 0, 3 * cw, ch);
    FilledBox(image, White, White, 0, ch, 3 * cw, 2 * ch);

    Disc(image, BlackColor, LineColor, cw + cw / 2, cw / 2, r);
    Disc(image, WhiteColor, LineColor, 2 * cw + cw / 2, cw / 2, r);
    Disc(image, GuideRed, LineColor, cw / 2, ch / 2, GuideRadius);

    Disc(image, Black, LineColor, cw + cw / 2, cw + cw / 2, r);
    Disc(image, Black, LineColor, 2 * cw + cw / 2, cw + cw / 2, r);
    Disc(image, Black, LineColor, cw / 2, ch + ch / 2, GuideRadius);
    image.RestoreState(saved);
}

void TGameBoard::CopyPanel(TCanvas& image) const
{
    if (BoardImage)
        image.CopyRect(0, 0, image.Width(), image.Height(), *BoardImage, Variant * PanelPitch, 0);
}

void TGameBoard::StampSprite(TCanvas& image, int column, int x, int y) const
{
    if (!DiscImage || column < 0 || column > 2) return;
    const int cw = CellWidth, ch = CellHeight;
    const int tx = x * cw + LeftMargin, ty = y * ch + TopMargin;
    image.CopyRect(tx, ty, cw, ch, *DiscImage, column * cw, ch, TCanvas::RasterOp::And);
    image.CopyRect(tx, ty, cw, ch, *DiscImage, column * cw, 0, TCanvas::RasterOp::Xor);
}

void TGameBoard::Draw(TCanvas& image) const
{
    Draw(image, {});
}

void TGameBoard::Draw(TCanvas& image, const std::vector<TSquareMark>& marks) const
{
    CopyPanel(image);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int square = y * Width + x, v = CellShown(square);
            if (v == 1 || v == 2)
                StampSprite(image, v, x, y);
            else if (GuideShown(square, marks))
                StampSprite(image, 0, x, y);
        }
    for (const TSquareMark& m : marks)
        if (MarkShown(m)) DrawMark(image, m);
    image.Changed();
}

void TGameBoard::DrawMark(TCanvas& image, const TSquareMark& mark) const
{
    const TCanvas::State saved = image.SaveState();
    const int cw = CellWidth, ch = CellHeight;
    const int left = (mark.Square % Width) * cw + LeftMargin;
    const int top = (mark.Square / Width) * ch + TopMargin;
    if (mark.Best) {
        // Inside the grid lines, which stay as they are.
        const int32_t tile = mark.Estimate ? EstimateBestTile : BestTile;
        FilledBox(image, tile, tile, left + 1 + BestTileInset, top + 1 + BestTileInset,
                  left + cw - BestTileInset, top + ch - BestTileInset);
    }
    const int fontHeight = ch / 2;
    image.SetFont(PanelFontFace, fontHeight, mark.Estimate ? EstimateFontWeight : MarkFontWeight);
    image.SetTextColor(mark.Best ? BestText : mark.Estimate ? EstimateText : MarkText);
    image.TextOut(left + cw / 2 + 1, top + ch / 2 + 1, QString::fromStdString(mark.Text),
                  TCanvas::TextAlign::Centre);
    image.RestoreState(saved);
}

void TGameBoard::DrawNumbered(TCanvas& image) const
{
    CopyPanel(image);
    const int32_t* cells = Boards[Current];
    for (int i = 0; i < Width * Height; ++i)
        if (cells[i] == 1 || cells[i] == 2) StampSprite(image, cells[i], i % Width, i / Width);

    const TCanvas::State saved = image.SaveState();
    image.SetFont(PanelFontFace, static_cast<int>(CellWidth * 0.6));
    for (int q = Current; q < MoveCount; ++q) {
        const int c = SideToMoveAt(q);
        const int x = Moves[q] % Width, y = Moves[q] / Width;
        StampSprite(image, c, x, y);
        image.SetTextColor(c == 1 ? White : Black);
        // Centred on the disc by the digits' own pixels: the installed face puts them lower in
        // its cell than the layout's face did, and would leave them on the disc's lower rim.
        image.TextOut(x * CellWidth + LeftMargin + CellWidth / 2,
                      y * CellHeight + TopMargin + CellHeight / 2, QString::number(q + 1),
                      TCanvas::TextAlign::Centre);
    }
    image.RestoreState(saved);
    image.Changed();
}
