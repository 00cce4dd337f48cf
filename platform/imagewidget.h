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
    // Resizes widget and canvas together.
    void SetImageSize(int width, int height);

signals:
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
