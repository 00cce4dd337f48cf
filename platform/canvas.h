#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

// A drawing surface over a QImage with the raster semantics the board drawing was designed for:
// rectangles and ellipses cover their box without its right and bottom edges, lines leave out
// their end point, nothing is antialiased, and block copies combine pixels bitwise (copy, AND,
// XOR) so that a sprite stamped through its mask leaves the background untouched outside the
// shape. Colours are 0x00BBGGRR values.
//
// The canvas keeps a pen colour (outlines, lines), a brush colour (fills), a text colour and a
// font, like a device context; SaveState/RestoreState bracket a drawing routine that changes them.
class TCanvas {
public:
    enum class RasterOp { Copy, And, Xor };
    // BottomCenter: (x, y) is the centre of the bottom edge of the text's cell. Centre: (x, y) is
    // the centre of the pixels the text covers (a point between pixels, as the centre of a box
    // from left to right is), whatever the face's ascent and descent.
    enum class TextAlign { BottomCenter, Centre };

    TCanvas() = default;
    TCanvas(int width, int height);

    void SetSize(int width, int height);
    int Width() const { return Image.width(); }
    int Height() const { return Image.height(); }
    const QImage& GetImage() const { return Image; }
    QImage& GetImage() { return Image; }

    // 0x00BBGGRR of the pixel at (x, y); -1 outside.
    int32_t Pixel(int x, int y) const;

    void SetPenColor(int32_t colour) { PenColor = colour; }
    void SetBrushColor(int32_t colour) { BrushColor = colour; }
    void SetTextColor(int32_t colour) { TextColor = colour; }
    // A font face (the program's own names; they are mapped to installed faces) and the height
    // of its character cell in pixels.
    void SetFont(const QString& face, int height, int weight = 400);

    struct State {
        int32_t pen, brush, text;
        QString face;
        int height, weight;
    };
    State SaveState() const
    {
        return {PenColor, BrushColor, TextColor, FontFace, FontHeight, FontWeight};
    }
    void RestoreState(const State& s);

    // Fill the box (left, top) .. (right, bottom), edges right and bottom excluded, with the brush
    // and outline it with the pen.
    void Rectangle(int left, int top, int right, int bottom);
    // The ellipse inscribed in that box, filled with the brush and outlined with the pen.
    void Ellipse(int left, int top, int right, int bottom);
    // A one-pixel line in the pen colour; the end point is not drawn.
    void Line(int x0, int y0, int x1, int y1);
    // Text with a transparent background in the text colour, aligned at (x, y).
    void TextOut(int x, int y, const QString& text, TextAlign align);

    // Combine the w x h block of source at (sx, sy) into this canvas at (dx, dy).
    void CopyRect(int dx, int dy, int w, int h, const TCanvas& source, int sx, int sy,
                  RasterOp op = RasterOp::Copy);

    // Asked for after drawing that should reach the screen; the widget showing the canvas sets it.
    std::function<void()> OnChanged;
    void Changed()
    {
        if (OnChanged) OnChanged();
    }

private:
    QImage Image;
    int32_t PenColor = 0;
    int32_t BrushColor = 0xFFFFFF;
    int32_t TextColor = 0;
    QString FontFace;
    int FontHeight = 12;
    int FontWeight = 400;
};

// Conversions between 0x00BBGGRR and Qt's colours.
QRgb ColorRefToRgb(int32_t colour);
int32_t RgbToColorRef(QRgb rgb);

// The installed face that stands in for one of the program's font names.
QString SubstituteFontFace(const QString& face);
// Registers the stand-ins with Qt's font substitution, so widgets given the program's names find
// installed faces.
void InstallFontSubstitutes();
