#pragma once

#include <QElapsedTimer>
#include <QThread>

// Looks with `look()` until `good` accepts what it sees or `ms` have
// passed, and gives what it saw last: a test waits for what it looks for,
// however busy the machine, and reports what it found if it never came.
template <typename Look, typename Good>
auto Eventually(Look look, Good good, int ms = 10000) -> decltype(look())
{
    QElapsedTimer timer;
    timer.start();
    auto seen = look();
    while (!good(seen) && timer.elapsed() < ms) {
        QThread::msleep(50);
        seen = look();
    }
    return seen;
}
