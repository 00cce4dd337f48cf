#include "engine/boardpainter.h"

#include "engine/boardstyle.h"
#include "platform/canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace boardstyle;

namespace {

// Below this a square holds no legible text: a smaller target gets squares of this size, which
// spill over its edges.
constexpr int MinimumCellDevice = 8;
// The disc's and the guide mark's radius and the mark tile's inset, as parts of the square.
constexpr qreal DiscRadiusPart = 0.4;
constexpr qreal GuideRadiusPart = qreal(GuideRadius) / BitmapCell;
constexpr qreal BestInsetPart = qreal(BestTileInset) / BitmapCell;
// The text heights, and the widths the texts are kept within: the labels somewhat smaller than
// the bitmap's, whose big pixels need the height, so that "10" keeps clear of the grid.
constexpr qreal LabelHeightPart = 0.62;
constexpr qreal LabelWidthPart = 0.8;
constexpr qreal MarkHeightPart = 0.5;
constexpr qreal MarkWidthPart = 0.84;

QColor Colour(int32_t colorRef)
{
    return QColor(ColorRefToRgb(colorRef));
}

QFont PanelFont(qreal pixelHeight, int weight)
{
    QFont font(SubstituteFontFace(PanelFontFace));
    font.setStyleHint(QFont::TypeWriter);
    font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelHeight))));
    return font;
}

// Text whose inked pixels are centred on a point, whatever the face's ascent and descent (the
// bitmap drawing centres its digits the same way), in a font made smaller when the text would be
// wider than room.
void CentredText(QPainter& p, QFont font, const QPointF& centre, qreal room, const QString& text)
{
    QRectF ink = QFontMetricsF(font, p.device()).tightBoundingRect(text);
    if (ink.isEmpty()) return;
    if (ink.width() > room && font.pixelSize() > 1) {
        font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * room / ink.width())));
        ink = QFontMetricsF(font, p.device()).tightBoundingRect(text);
    }
    p.setFont(font);
    p.drawText(centre - ink.center(), text);
}

// A filled circle whose outline, pen wide, lies inside the radius.
void Circle(QPainter& p, const QPointF& centre, qreal radius, qreal pen, int32_t fill,
            int32_t outline)
{
    p.setPen(QPen(Colour(outline), pen));
    p.setBrush(Colour(fill));
    const qreal r = std::max<qreal>(radius - pen / 2, 0);
    p.drawEllipse(centre, r, r);
}

} // namespace

TBoardLayout::TBoardLayout(int variant, const QRectF& target, qreal devicePixelRatio)
    : VariantShown(variant), SideCount(TGameBoard::SideOf(variant)),
      Ratio(devicePixelRatio > 0 ? devicePixelRatio : 1)
{
    const int cells = SideCount + 2;
    const int room =
        static_cast<int>(std::floor(std::min(target.width(), target.height()) * Ratio));
    auto lineFor = [](int cell) {
        return std::max(1, static_cast<int>(std::lround(qreal(cell) / BitmapCell)));
    };
    CellDevice = std::max(MinimumCellDevice, (room - 1) / cells);
    LineDevice = lineFor(CellDevice);
    while (CellDevice > MinimumCellDevice && cells * CellDevice + LineDevice > room) {
        --CellDevice;
        LineDevice = lineFor(CellDevice);
    }
    const int panel = cells * CellDevice + LineDevice;
    LeftDevice =
        static_cast<int>(std::floor(target.x() * Ratio + (target.width() * Ratio - panel) / 2));
    TopDevice =
        static_cast<int>(std::floor(target.y() * Ratio + (target.height() * Ratio - panel) / 2));
}

QSize TBoardLayout::BitmapSize(int variant)
{
    const int side = (TGameBoard::SideOf(variant) + 2) * BitmapCell + 1;
    return {side, side};
}

QRectF TBoardLayout::Panel() const
{
    const int panel = (SideCount + 2) * CellDevice + LineDevice;
    return {Logical(LeftDevice), Logical(TopDevice), Logical(panel), Logical(panel)};
}

QRectF TBoardLayout::Grid() const
{
    const int grid = SideCount * CellDevice + LineDevice;
    return {Logical(LeftDevice + CellDevice), Logical(TopDevice + CellDevice), Logical(grid),
            Logical(grid)};
}

QRectF TBoardLayout::Square(int x, int y) const
{
    const int left = LeftDevice + (x + 1) * CellDevice + LineDevice;
    const int top = TopDevice + (y + 1) * CellDevice + LineDevice;
    const int inside = CellDevice - LineDevice;
    return {Logical(left), Logical(top), Logical(inside), Logical(inside)};
}

int TBoardLayout::SquareAt(const QPointF& point) const
{
    const qreal dx = point.x() * Ratio - LeftDevice - CellDevice;
    const qreal dy = point.y() * Ratio - TopDevice - CellDevice;
    const int x = static_cast<int>(std::floor(dx / CellDevice));
    const int y = static_cast<int>(std::floor(dy / CellDevice));
    if (x < 0 || y < 0 || x >= SideCount || y >= SideCount) return -1;
    const int square = y * SideCount + x;
    if (VariantShown == 2 && TGameBoard::IsRemovedOctoCell(square)) return -1;
    return square;
}

void PaintBoard(QPainter& p, const TGameBoard& board, const TBoardLayout& layout,
                const QRectF& target, const std::vector<TGameBoard::TSquareMark>& marks)
{
    const TGameBoard::TBoardColours colours = board.Colours();
    const int n = layout.Side();
    const qreal cell = layout.Cell(), line = layout.LineWidth();
    const QRectF grid = layout.Grid();
    const QRectF panel = layout.Panel();

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(target, Colour(colours.Margin));
    p.fillRect(grid, Colour(colours.Board));

    // Lines as rectangles on whole device pixels: the layout makes them so, and antialiasing
    // would blur a stroked line lying between pixels.
    const QColor lineColour = Colour(colours.Line);
    for (int i = 0; i <= n; ++i) {
        p.fillRect(QRectF(grid.left() + i * cell, grid.top(), line, grid.height()), lineColour);
        p.fillRect(QRectF(grid.left(), grid.top() + i * cell, grid.width(), line), lineColour);
    }
    if (layout.Variant() == 2) {
        // Each corner's three removed squares are one filled shape, without the lines between.
        auto removed = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < n && y < n && TGameBoard::IsRemovedOctoCell(y * n + x);
        };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                if (!removed(x, y)) continue;
                QRectF box = layout.Square(x, y);
                if (removed(x + 1, y)) box.setRight(box.right() + line);
                if (removed(x, y + 1)) box.setBottom(box.bottom() + line);
                p.fillRect(box, Colour(colours.Corner));
            }
    }

    // Labels, each centred in the margin square beside its column or row.
    p.setPen(Colour(Black));
    const QFont labelFont = PanelFont(cell * LabelHeightPart, 400);
    for (int i = 0; i < n; ++i) {
        const QRectF square = layout.Square(i, i);
        CentredText(p, labelFont, QPointF(square.center().x(), panel.top() + cell / 2),
                    cell * LabelWidthPart, QString::fromStdString(board.ColumnLabel(i)));
        CentredText(p, labelFont, QPointF(panel.left() + cell / 2, square.center().y()),
                    cell * LabelWidthPart, QString::fromStdString(board.RowLabel(i)));
    }

    for (int s = 0; s < n * n; ++s) {
        const QPointF centre = layout.Square(s).center();
        const int cellShown = board.CellShown(s);
        if (cellShown == 1 || cellShown == 2)
            Circle(p, centre, cell * DiscRadiusPart, line,
                   cellShown == 1 ? colours.Black : colours.White, colours.Line);
        else if (board.GuideShown(s, marks))
            Circle(p, centre, std::max(cell * GuideRadiusPart, 2 * line), line, GuideRed,
                   colours.Line);
    }

    const QFont markFont = PanelFont(cell * MarkHeightPart, MarkFontWeight);
    const QFont estimateFont = PanelFont(cell * MarkHeightPart, EstimateFontWeight);
    for (const TGameBoard::TSquareMark& m : marks) {
        if (!board.MarkShown(m)) continue;
        const QRectF square = layout.Square(m.Square);
        if (m.Best) {
            // On whole device pixels, like the lines, so that the tile's edges stay sharp.
            const qreal ratio = layout.DevicePixelRatio();
            const qreal inset =
                std::max<qreal>(1, std::round(cell * BestInsetPart * ratio)) / ratio;
            p.fillRect(square.adjusted(inset, inset, -inset, -inset),
                       Colour(m.Estimate ? EstimateBestTile : BestTile));
        }
        p.setPen(Colour(m.Best ? BestText : m.Estimate ? EstimateText : MarkText));
        CentredText(p, m.Estimate ? estimateFont : markFont, square.center(),
                    square.width() * MarkWidthPart, QString::fromStdString(m.Text));
    }
    p.restore();
}

QImage RenderBoard(const TGameBoard& board, QSize size, qreal devicePixelRatio,
                   const std::vector<TGameBoard::TSquareMark>& marks)
{
    if (size.isEmpty() || devicePixelRatio <= 0) return {};
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter p(&image);
    const QRectF target(QPointF(0, 0), QSizeF(size));
    PaintBoard(p, board, TBoardLayout(board.GetVariant(), target, devicePixelRatio), target, marks);
    return image;
}
