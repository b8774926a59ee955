#pragma once

#include <QString>

#include <atomic>
#include <thread>

// A window manager of the tests' own, for the one order of events that a
// real one (fluxbox) shows only now and then: it reads a window's size
// hints as it takes the window, waits until the window's program has
// written them again, and only then listens to their changes, maps the
// window and marks it taken (WM_STATE). It sizes windows on request as
// fluxbox does, to a whole number of the resize increment it knows.
class StaleHintsWm {
public:
    explicit StaleHintsWm(const QString& display);
    ~StaleHintsWm();
    StaleHintsWm(const StaleHintsWm&) = delete;
    StaleHintsWm& operator=(const StaleHintsWm&) = delete;

    bool Ok() const { return m_ok; }
    // The resize increment it read as it took the last window; 0 before.
    int IncrementAtTaking() const { return m_incrementAtTaking; }
    // The one it knows now.
    int Increment() const { return m_increment; }

private:
    void Run();

    QString m_display;
    std::atomic<bool> m_ok{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_incrementAtTaking{0};
    std::atomic<int> m_increment{1};
    std::thread m_thread;
};
