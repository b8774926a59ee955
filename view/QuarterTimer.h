#pragma once

#include <QObject>
#include <QTimer>

// The view's redraw timer: a tick every 250 ms, on the quarter seconds of
// the wall clock, re-aimed at every tick so it never drifts.
class CQuarterTimer : public QObject {
    Q_OBJECT
public:
    explicit CQuarterTimer(QObject* parent = nullptr);
    void Start();
    void Stop();

signals:
    void Tick();

private:
    void Arm();

    QTimer m_timer;
};
