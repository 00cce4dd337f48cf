#pragma once

#include "engine/boardview.h"
#include "tests/support/children.h"

#include <QImage>
#include <QPoint>

#include <cstdint>

// The main window's board as a user meets it: the view under its component name, the centre of
// a square where the view has placed it at its present size, and what it shows on the screen.
inline TBoardView* BoardViewOf(const QObject* window)
{
    return Child<TBoardView>(window, "ImageGameBoard");
}

inline QPoint SquareCentre(const QObject* window, int square)
{
    return BoardViewOf(window)->Layout().Square(square).center().toPoint();
}

// The view painted at the screen's pixel ratio, as the window shows it.
inline QImage BoardPicture(const QObject* window)
{
    return BoardViewOf(window)->grab().toImage();
}

// A pixel of the picture at logical coordinates, as 0x00BBGGRR like the drawing's colours.
inline int32_t PixelRef(const QImage& picture, int x, int y)
{
    const qreal r = picture.devicePixelRatio();
    const QRgb c = picture.pixel(static_cast<int>(x * r), static_cast<int>(y * r));
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}
