#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT (log-off, a closed terminal, Ctrl-C)
// into a Qt signal on the user-interface thread, so the program can end in
// order and keep the user's settings.
class CTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit CTerminationSignals(QObject* parent = nullptr);
    ~CTerminationSignals() override;

signals:
    void Terminate();

private:
    QSocketNotifier* m_notifier = nullptr;
};
