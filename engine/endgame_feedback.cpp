#include "engine/endgame_feedback.h"

#include "engine/endgame.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

namespace {

int Depth = 0; // window thread only

void RepaintFromSearch()
{
    // A search on another thread has no windows to repaint.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TSearchFeedback::TSearchFeedback()
{
    if (Depth++ > 0) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    endgame::SetProgressHook(RepaintFromSearch);
}

TSearchFeedback::~TSearchFeedback()
{
    if (--Depth > 0) return;
    endgame::SetProgressHook({});
    QGuiApplication::restoreOverrideCursor();
}
