/*
 * Drives one child process at a time: Start first ends the one before, and WaitExit and EndBy turn
 * its end into an exit code or -1. The settings calls use only the configuration home, so they
 * work before any Start.
 */
#include "tests/support/ClockProcess.h"

#include <csignal>

#include "tests/support/SettingsFile.h"

void ClockProcess::Start(const QString& program, const QStringList& args, QProcessEnvironment environment,
                         const QStringList& env)
{
    End();
    // Split at the first equals sign only: "A=b=c" sets A to "b=c". A later entry for the same
    // name replaces the earlier one.
    for (const QString& kv : env)
        environment.insert(kv.section('=', 0, 0), kv.section('=', 1));
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(environment);
    m_process->start(program, args);
    m_process->waitForStarted(5000);
}

int ClockProcess::WaitExit(int ms)
{
    if (!m_process || !m_process->waitForFinished(ms))
        return -1;
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

int ClockProcess::EndBy(int signal, int ms)
{
    // processId() is 0 once the program has ended, and kill() with 0 would signal the test's own
    // process group.
    if (!Running())
        return WaitExit(0);
    ::kill(static_cast<pid_t>(m_process->processId()), signal);
    return WaitExit(ms);
}

void ClockProcess::End()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(3000)) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void ClockProcess::WriteSettings(const QString& userDefaultLines) const
{
    WriteUserDefault(m_configHome, userDefaultLines);
}

QString ClockProcess::ReadSettings() const
{
    return ReadSettingsIn(m_configHome);
}

QString ClockProcess::SettingsFile() const
{
    return SettingsFileIn(m_configHome);
}
