/*
 * Emits Tick from a single-shot timer that each timeout arms again from the wall clock.
 */
#include "view/QuarterTimer.h"

#include "view/TickSchedule.h"

#include <ctime>

CQuarterTimer::CQuarterTimer(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Armed before the signal, so a slot calling Stop cancels the next tick.
        Arm();
        emit Tick();
    });
}

void CQuarterTimer::Start()
{
    Arm();
}

void CQuarterTimer::Stop()
{
    m_timer.stop();
}

void CQuarterTimer::Arm()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    m_timer.start(MillisecondsToNextTick(now.tv_nsec));
}
