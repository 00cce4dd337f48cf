#include "platform/imagewidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TImageWidget::TImageWidget(QWidget* parent) : QWidget(parent)
{
    Canvas.OnChanged = [this] { repaint(); };
}

void TImageWidget::SetImageSize(int width, int height, int scale)
{
    scale = std::max(1, scale);
    Canvas.SetSize(width * scale, height * scale);
    setFixedSize(width, height);
}

void TImageWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(rect(), Canvas.GetImage());
}

void TImageWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), at.x(), at.y());
}

void TImageWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseMove(event->buttons(), at.x(), at.y());
}
