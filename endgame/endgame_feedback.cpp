#include "endgame/endgame_feedback.h"

#include "endgame/endgame.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

#include <memory>

namespace {

int Depth = 0; // window thread only

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Everything but the user's input goes on during the search. Letting the event loop take input
// events and dropping them here, rather than asking it to leave input queued, is what lets a
// close request through: some platforms (X11) queue the window manager's close request with the
// input.
class TInputBlocker : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return IsUserInput(event->type()) || QObject::eventFilter(watched, event);
    }
};

std::unique_ptr<TInputBlocker> Blocker;

void RepaintFromSearch()
{
    // A search on another thread has no windows to repaint.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

TSearchFeedback::TSearchFeedback()
{
    if (Depth++ > 0) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    Blocker = std::make_unique<TInputBlocker>();
    QCoreApplication::instance()->installEventFilter(Blocker.get());
    endgame::SetProgressHook(RepaintFromSearch);
}

TSearchFeedback::~TSearchFeedback()
{
    if (--Depth > 0) return;
    endgame::SetProgressHook({});
    QCoreApplication::instance()->removeEventFilter(Blocker.get());
    Blocker.reset();
    QGuiApplication::restoreOverrideCursor();
}
