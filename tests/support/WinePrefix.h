#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>

// A private Wine prefix for a whole-program test of the Windows build: a
// copy of the prefix the Wine.Prefix fixture made (hard links for the large
// files, copies of the registry), its own wineserver, the X display of the
// test's desktop. Removed with its server at the end.
class WinePrefix {
public:
    explicit WinePrefix(const QString& display);
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;
    bool Ok() const { return m_ok; }

    // Runs a Windows program (or Wine's own: reg, wineboot) to its end; its
    // standard output, UTF-8.
    QString Run(const QStringList& args, int* exitCode = nullptr, int ms = 30000);
    // Starts the clock and returns at once.
    void LaunchClock(const QStringList& args = {});
    // Waits for the clock to end: its exit code, or -1.
    int WaitClockExit(int ms = 15000);
    bool ClockRunning() const;

    // The values of the clock's settings key as "REG_DWORD 0x..." and the
    // like, by name; empty when the key does not exist.
    std::map<QString, QString> Settings();
    // The value as a REG_DWORD of this number; nullopt if absent or of
    // another type.
    std::optional<qint64> Dword(const QString& name);
    void SetValue(const QString& name, const QString& type, const QString& data);

private:
    QProcessEnvironment Environment() const;
    QTemporaryDir m_dir;
    QString m_display;
    bool m_ok = false;
    std::unique_ptr<QProcess> m_clock;
};
