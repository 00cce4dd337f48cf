#include "platform/imagewidget.h"

#include <QMouseEvent>
#include <QPainter>

TImageWidget::TImageWidget(QWidget* parent) : QWidget(parent)
{
    Canvas.OnChanged = [this] { repaint(); };
}

void TImageWidget::SetImageSize(int width, int height)
{
    Canvas.SetSize(width, height);
    setFixedSize(width, height);
}

void TImageWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Canvas.GetImage());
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
