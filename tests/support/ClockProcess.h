#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// The clock program as every desktop fixture runs it: with the desktop's
// environment and the test's additions, its settings file below the
// desktop's configuration home, and ended (if it still runs) with the
// desktop.
class ClockProcess {
public:
    explicit ClockProcess(QString configHome) : m_configHome(std::move(configHome)) {}
    ~ClockProcess() { End(); }
    ClockProcess(const ClockProcess&) = delete;
    ClockProcess& operator=(const ClockProcess&) = delete;

    // `env` adds or replaces variables as NAME=value.
    void Start(const QString& program, const QStringList& args, QProcessEnvironment environment,
               const QStringList& env = {});
    bool Running() const { return m_process && m_process->state() == QProcess::Running; }
    // Its exit code once it ends within `ms`; -1 if it crashed or still runs.
    int WaitExit(int ms);
    // Ends it: asked first, then killed.
    void End();
    // Sends it `signal`, as a session's end, Ctrl-C or a kill does, and
    // waits for it to end: its exit code, or -1 (ended by the signal itself,
    // or still running after `ms`).
    int EndBy(int signal, int ms = 10000);
    QProcess& Process() { return *m_process; }

    // A settings file of the section the program reads, holding those lines.
    void WriteSettings(const QString& userDefaultLines) const;
    // What the file holds; empty when there is none.
    QString ReadSettings() const;
    QString SettingsFile() const;

private:
    QString m_configHome;
    std::unique_ptr<QProcess> m_process;
};
