#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

// Lets the window's thread run (queued calls from workers arrive this way) until pred holds;
// false when it never did within the time.
template <class Pred> bool RunUntil(Pred pred, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}
