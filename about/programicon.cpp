#include "about/programicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Drawn by the renderer itself rather than through Qt's icon plug-in, so that no installation
// can leave the windows without their icon.
QIcon RenderProgramIcon()
{
    QSvgRenderer svg(QStringLiteral(":/velmora.svg"));
    QIcon icon;
    if (!svg.isValid()) return icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        svg.render(&p);
        p.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace

const QIcon& ProgramIcon()
{
    static const QIcon icon = RenderProgramIcon();
    return icon;
}
