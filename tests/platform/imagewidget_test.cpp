#include "platform/imagewidget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

// At a scale above one the canvas holds that many pixels per widget pixel, so that a screen of
// that pixel ratio shows each as a device pixel; the widget keeps its size and its mouse
// positions stay in its own coordinates. The picture shown is the whole canvas, not its corner.
TEST(ImageWidget, AScaledCanvasFillsTheWidgetAtItsOwnSize)
{
    for (const int scale : {1, 2, 3}) {
        TImageWidget widget;
        widget.SetImageSize(40, 30, scale);
        EXPECT_EQ(widget.size(), QSize(40, 30)) << scale;
        EXPECT_EQ(widget.Canvas.GetImage().size(), QSize(40 * scale, 30 * scale)) << scale;

        // The canvas's bottom-right quarter red, the rest white: the widget's shows the same.
        QImage& image = widget.Canvas.GetImage();
        image.fill(Qt::white);
        QPainter(&image).fillRect(20 * scale, 15 * scale, 20 * scale, 15 * scale, Qt::red);
        const QImage shown = widget.grab().toImage();
        EXPECT_EQ(shown.pixelColor(30, 22), QColor(Qt::red)) << scale;
        EXPECT_EQ(shown.pixelColor(10, 7), QColor(Qt::white)) << scale;

        int x = -1, y = -1;
        QObject::connect(&widget, &TImageWidget::MouseDown, [&](Qt::MouseButton, int px, int py) {
            x = px;
            y = py;
        });
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(33, 21));
        EXPECT_EQ(x, 33) << scale;
        EXPECT_EQ(y, 21) << scale;
    }
}
