#include "tests/support/WaylandDesktop.h"

#include "tests/support/SettingsFile.h"

#include "tests/support/XDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <unistd.h>

WaylandDesktop::WaylandDesktop(Options options)
{
    m_socket = QStringLiteral("quorvande-test-%1").arg(::getpid());
    m_weston = std::make_unique<QProcess>();
    QProcessEnvironment env = Environment();
    QString backend = "headless";
    if (options.input) {
        m_host = std::make_unique<XDesktop>(XDesktop::Options{.windowManager = false, .screen = options.output});
        env.insert("DISPLAY", m_host->Display());
        backend = "x11";
    }
    m_weston->setProcessEnvironment(env);
    QStringList args{"--backend=" + backend + "-backend.so", "--use-pixman", "--socket=" + m_socket,
                     QStringLiteral("--width=%1").arg(options.output.width()),
                     QStringLiteral("--height=%1").arg(options.output.height()), "--debug"};
    if (options.xwayland)
        args << "--xwayland";
    m_weston->start("weston", args);
    // Ready once its socket is there (and, with Xwayland, the X display
    // is named in its log).
    QElapsedTimer timer;
    timer.start();
    QString log;
    while (timer.elapsed() < 10000) {
        m_weston->waitForReadyRead(100);
        log += QString::fromLocal8Bit(m_weston->readAllStandardError() + m_weston->readAllStandardOutput());
        const auto display = QRegularExpression("xserver listening on display (:[0-9]+)").match(log);
        if (display.hasMatch())
            m_xDisplay = display.captured(1);
        if (QFileInfo::exists(m_runtime.path() + "/" + m_socket) && (!options.xwayland || !m_xDisplay.isEmpty())) {
            m_ok = true;
            break;
        }
    }
    QThread::msleep(300); // the shell's panel and background
    // Weston takes the X pointer's moves as relative ones, from wherever it
    // thinks the pointer is; tell it where it really is.
    if (m_host && m_ok)
        m_host->CrossPointer();
}

WaylandDesktop::~WaylandDesktop()
{
    for (auto* p : {m_clock.get(), m_weston.get()})
        XDesktop::End(p);
}

QProcessEnvironment WaylandDesktop::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_runtime.path());
    env.insert("XDG_CONFIG_HOME", m_config.path());
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("WAYLAND_DISPLAY", m_socket);
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.remove("QT_SCALE_FACTOR");
    env.remove("SESSION_MANAGER");
    if (!m_xDisplay.isEmpty()) {
        env.insert("DISPLAY", m_xDisplay);
        // Mesa's DRI3 path draws nothing into Xwayland without a GPU (here);
        // its older path does.
        env.insert("LIBGL_DRI3_DISABLE", "1");
    }
    return env;
}

void WaylandDesktop::WriteSettings(const QString& userDefaultLines)
{
    WriteUserDefault(m_config.path(), userDefaultLines);
}

QString WaylandDesktop::ReadSettings() const
{
    return ReadSettingsIn(m_config.path());
}

void WaylandDesktop::StartClock(const QStringList& args, const QStringList& env)
{
    m_clock = std::make_unique<QProcess>();
    QProcessEnvironment e = Environment();
    for (const QString& kv : env)
        e.insert(kv.section('=', 0, 0), kv.section('=', 1));
    m_clock->setProcessEnvironment(e);
    m_clock->start(QStringLiteral(QUORVANDE_BINARY), args);
    m_clock->waitForStarted(5000);
}

int WaylandDesktop::WaitClockExit(int ms)
{
    if (!m_clock || !m_clock->waitForFinished(ms))
        return -1;
    return m_clock->exitStatus() == QProcess::NormalExit ? m_clock->exitCode() : -1;
}

QImage WaylandDesktop::Screenshot()
{
    if (m_host)
        return m_host->Screenshot();
    QTemporaryDir shots;
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.setWorkingDirectory(shots.path());
    p.start("weston-screenshooter", {});
    p.waitForFinished(10000);
    const QStringList files = QDir(shots.path()).entryList({"*.png"});
    if (files.isEmpty())
        return {};
    return QImage(shots.path() + "/" + files.front()).convertToFormat(QImage::Format_RGB32);
}

QString WaylandDesktop::RunX(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
