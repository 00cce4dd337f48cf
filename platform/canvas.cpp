#include "platform/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The installed faces that stand in for the program's fixed-pitch and proportional fonts.
const char* const FixedFace = "Noto Sans Mono CJK JP";
const char* const ProportionalFace = "Noto Sans CJK JP";

QFont CellHeightFont(const QString& face, int cellHeight, int weight)
{
    QFont font(SubstituteFontFace(face));
    font.setStyleHint(face.contains(QStringLiteral("Ｐ")) ? QFont::SansSerif : QFont::TypeWriter);
    font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
    // The faces the drawing was laid out for have no internal leading, so the cell height is
    // the em size; and like them the text is drawn without smoothing, in pure colours.
    font.setPixelSize(std::max(1, cellHeight));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The pixels text covers when drawn in font with its baseline's start at (0, 0); empty for text
// that draws nothing. Found by drawing it aside: metrics tell where a face's cell is, not where its
// strokes are.
QRect InkBounds(const QFont& font, const QString& text)
{
    const QFontMetrics fm(font);
    const int margin = fm.height();
    QImage scratch(fm.horizontalAdvance(text) + 2 * margin, fm.height() + 2 * margin,
                   QImage::Format_ARGB32);
    scratch.fill(Qt::transparent);
    {
        QPainter p(&scratch);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(margin, margin + fm.ascent(), text);
    }
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x)
            if (qAlpha(row[x]) != 0) ink |= QRect(x, y, 1, 1);
    }
    return ink.translated(-margin, -margin - fm.ascent());
}

} // namespace

QRgb ColorRefToRgb(int32_t colour)
{
    const uint32_t c = static_cast<uint32_t>(colour);
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int32_t RgbToColorRef(QRgb rgb)
{
    return static_cast<int32_t>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

QString SubstituteFontFace(const QString& face)
{
    if (face == QStringLiteral("ＭＳ ゴシック")) return QString::fromLatin1(FixedFace);
    if (face == QStringLiteral("ＭＳ Ｐゴシック")) return QString::fromLatin1(ProportionalFace);
    return face;
}

void InstallFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QString::fromLatin1(FixedFace));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"),
                              QString::fromLatin1(ProportionalFace));
}

TCanvas::TCanvas(int width, int height)
{
    SetSize(width, height);
}

void TCanvas::SetSize(int width, int height)
{
    if (width == Image.width() && height == Image.height()) return;
    QImage next(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    next.fill(Qt::white);
    if (!Image.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, Image);
    }
    Image = next;
}

int32_t TCanvas::Pixel(int x, int y) const
{
    if (!Image.valid(x, y)) return -1;
    return RgbToColorRef(Image.pixel(x, y));
}

void TCanvas::SetFont(const QString& face, int height, int weight)
{
    FontFace = face;
    FontHeight = height;
    FontWeight = weight;
}

void TCanvas::RestoreState(const State& s)
{
    PenColor = s.pen;
    BrushColor = s.brush;
    TextColor = s.text;
    FontFace = s.face;
    FontHeight = s.height;
    FontWeight = s.weight;
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top) return;
    const QRect box(left, top, right - left, bottom - top);
    QPainter p(&Image);
    p.fillRect(box, QColor(ColorRefToRgb(BrushColor)));
    const QColor pen(ColorRefToRgb(PenColor));
    p.fillRect(QRect(left, top, right - left, 1), pen);
    p.fillRect(QRect(left, bottom - 1, right - left, 1), pen);
    p.fillRect(QRect(left, top, 1, bottom - top), pen);
    p.fillRect(QRect(right - 1, top, 1, bottom - top), pen);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top) return;
    // Rasterised here rather than by QPainter so that a shape and its mask, drawn by the same
    // call into different images, cover exactly the same pixels.
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
    auto inside = [&](int x, int y) {
        if (x < left || x >= right || y < top || y >= bottom) return false;
        const double dx = (x + 0.5 - cx) / a, dy = (y + 0.5 - cy) / b;
        return dx * dx + dy * dy <= 1.0;
    };
    const QRgb pen = ColorRefToRgb(PenColor), brush = ColorRefToRgb(BrushColor);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (!inside(x, y) || !Image.valid(x, y)) continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            Image.setPixel(x, y, edge ? pen : brush);
        }
}

void TCanvas::Line(int x0, int y0, int x1, int y1)
{
    // Bresenham; the end point is left out.
    const QRgb pen = ColorRefToRgb(PenColor);
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        if (Image.valid(x0, y0)) Image.setPixel(x0, y0, pen);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void TCanvas::TextOut(int x, int y, const QString& text, TextAlign align)
{
    QPainter p(&Image);
    const QFont font = CellHeightFont(FontFace, FontHeight, FontWeight);
    p.setFont(font);
    p.setPen(QColor(ColorRefToRgb(TextColor)));
    if (align == TextAlign::Centre) {
        const QRect ink = InkBounds(font, text);
        if (ink.isEmpty()) return;
        // Box [left, right) centred on x: left + right = 2x, an odd pixel left over going to the
        // left (and to the top).
        const auto origin = [](int centre, int from, int to) {
            return static_cast<int>(std::floor((2 * centre - from - to) / 2.0));
        };
        p.drawText(origin(x, ink.left(), ink.right() + 1), origin(y, ink.top(), ink.bottom() + 1),
                   text);
        return;
    }
    const QFontMetrics fm(font);
    p.drawText(x - fm.horizontalAdvance(text) / 2, y - fm.descent(), text);
}

void TCanvas::CopyRect(int dx, int dy, int w, int h, const TCanvas& source, int sx, int sy,
                       RasterOp op)
{
    // Clip against both images.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min({w, source.Width() - sx, Width() - dx});
    h = std::min({h, source.Height() - sy, Height() - dy});
    if (w <= 0 || h <= 0) return;

    const QImage& src = source.Image;
    for (int row = 0; row < h; ++row) {
        const QRgb* from = reinterpret_cast<const QRgb*>(src.constScanLine(sy + row)) + sx;
        QRgb* to = reinterpret_cast<QRgb*>(Image.scanLine(dy + row)) + dx;
        for (int i = 0; i < w; ++i) {
            switch (op) {
            case RasterOp::Copy:
                to[i] = from[i];
                break;
            case RasterOp::And:
                to[i] = (to[i] & from[i]) | 0xFF000000u;
                break;
            case RasterOp::Xor:
                to[i] = ((to[i] ^ from[i]) & 0x00FFFFFFu) | 0xFF000000u;
                break;
            }
        }
    }
}
