#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// A private Wine prefix for a whole-program test of the Windows build: a
// copy of the prefix the Wine.Prefix fixture made (hard links for the large
// files, copies of the registry), its own wineserver, the X display of the
// test's desktop. Removed with its server at the end.
class WinePrefix {
public:
    // The program of a prefix that wakes every 16 ms with nothing to do
    // (DesktopProcesses' timers of their own).
    static constexpr const char* kOwnTimer = "wineserver";

    explicit WinePrefix(const QString& display);
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;
    bool Ok() const { return m_ok; }

    // Runs a Windows program (or Wine's own: reg, wineboot) to its end; its
    // standard output, UTF-8.
    QString Run(const QStringList& args, int* exitCode = nullptr, int ms = 30000);
    // Starts the clock (the build's, or the Windows program `program`, with
    // `env` as NAME=value) and returns at once.
    void LaunchClock(const QStringList& args = {}, const QString& program = QStringLiteral(QUORVANDE_EXE),
                     const QStringList& env = {});
    // Starts another copy of the clock beside the first (ended with the
    // prefix) and returns at once.
    QProcess& LaunchAnotherClock(const QStringList& args = {});
    // Waits for the clock to end: its exit code, or -1.
    int WaitClockExit(int ms = 15000);
    bool ClockRunning() const;
    // The clock's process, to stop or to continue it; 0 when there is none.
    qint64 ClockPid() const { return m_clock ? m_clock->processId() : 0; }

    // The values of a registry key as "REG_DWORD 0x...", "REG_SZ text" and
    // the like, by name; empty when the key does not exist.
    std::map<QString, QString> Values(const QString& key);
    // Those of the clock's settings key.
    std::map<QString, QString> Settings();
    // The value as a REG_DWORD of this number, of the settings key or of
    // `key`; nullopt if absent or of another type.
    std::optional<qint64> Dword(const QString& name);
    std::optional<qint64> Dword(const QString& key, const QString& name);
    void SetValue(const QString& name, const QString& type, const QString& data);

    // A Windows path with its %VARIABLES% expanded, and where it is on Linux.
    QString Expanded(const QString& windowsPath);
    QString UnixPath(const QString& windowsPath);

private:
    QProcessEnvironment Environment() const;
    // A Windows program started under Wine in this prefix, running.
    std::unique_ptr<QProcess> Launch(const QStringList& args, const QString& program, const QStringList& env) const;
    QTemporaryDir m_dir;
    QString m_display;
    bool m_ok = false;
    std::unique_ptr<QProcess> m_clock;
    std::vector<std::unique_ptr<QProcess>> m_others;
};
