// The redraw timer keeps to the half seconds of the wall clock for a
// whole minute. Measured, not assumed: a loaded machine may delay single
// ticks, so the test allows a few stragglers and retries a bad minute once.
#include "view/linux/HalfSecondTimer.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace {

struct Minute {
    int ticks = 0;
    int onTime = 0;        // within 15 ms after a half second
    double firstPhase = 0; // mean phase of the first and last ten ticks, ms
    double lastPhase = 0;
};

Minute MeasureMinute()
{
    std::vector<double> phases; // ms after the last half second
    CHalfSecondTimer timer;
    QObject::connect(&timer, &CHalfSecondTimer::Tick, [&] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        phases.push_back(static_cast<double>(now.tv_nsec % 500000000) / 1e6);
    });
    QTimer minute;
    minute.setSingleShot(true);
    QObject::connect(&minute, &QTimer::timeout, qApp, &QCoreApplication::quit);
    minute.start(60000);
    timer.Start();
    qApp->exec();
    Minute m;
    m.ticks = static_cast<int>(phases.size());
    for (double p : phases)
        m.onTime += p <= 15.0 ? 1 : 0;
    for (std::size_t i = 0; i < 10 && phases.size() >= 20; ++i) {
        m.firstPhase += phases[i] / 10;
        m.lastPhase += phases[phases.size() - 1 - i] / 10;
    }
    return m;
}

bool Good(const Minute& m)
{
    return m.ticks >= 118 && m.ticks <= 121 && m.onTime >= m.ticks * 95 / 100 && m.lastPhase - m.firstPhase < 5.0;
}

TEST(HalfSecondTimer, TicksOnTheHalfSecondsForAMinuteWithoutDrift)
{
    Minute m = MeasureMinute();
    if (!Good(m))
        m = MeasureMinute();
    EXPECT_GE(m.ticks, 118);
    EXPECT_LE(m.ticks, 121);
    EXPECT_GE(m.onTime, m.ticks * 95 / 100) << m.onTime << " of " << m.ticks << " within 15 ms";
    EXPECT_LT(m.lastPhase - m.firstPhase, 5.0) << "phase went from " << m.firstPhase << " to " << m.lastPhase;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
