/*
 * Each timeout measures the wall clock anew and arms one further shot, so a late tick does not
 * delay the following ones.
 */
#include "view/linux/HalfSecondTimer.h"

#include "view/TickSchedule.h"

#include <ctime>

CHalfSecondTimer::CHalfSecondTimer(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        Arm();
        emit Tick();
    });
}

void CHalfSecondTimer::Start()
{
    Arm();
}

void CHalfSecondTimer::Stop()
{
    m_timer.stop();
}

void CHalfSecondTimer::Arm()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // At 300 ms into the second this waits 202 ms.
    m_timer.start(MillisecondsToNextTick(now.tv_nsec));
}
