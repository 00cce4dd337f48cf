#pragma once

#include "platform/canvas.h"

#include <QWidget>

// A widget that shows a canvas at its own size and reports mouse presses and moves in the
// canvas's pixel coordinates, the way the board images of the windows are used.
class TImageWidget : public QWidget {
    Q_OBJECT
public:
    explicit TImageWidget(QWidget* parent = nullptr);

    TCanvas Canvas;
    // Resizes widget and canvas together: the canvas scale times the widget's size in each
    // direction, so that on a screen of that pixel ratio every canvas pixel is a device pixel.
    // Mouse positions stay in the widget's own coordinates.
    void SetImageSize(int width, int height, int scale = 1);

signals:
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
