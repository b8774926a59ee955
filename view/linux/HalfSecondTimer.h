#pragma once

#include <QObject>
#include <QTimer>

// The view's redraw timer: a tick every half second, on the half seconds of
// the wall clock, re-aimed at every tick so it never drifts.
class CHalfSecondTimer : public QObject {
    Q_OBJECT
public:
    explicit CHalfSecondTimer(QObject* parent = nullptr);
    void Start();
    void Stop();

signals:
    void Tick();

private:
    void Arm();

    QTimer m_timer;
};
