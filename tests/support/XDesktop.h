#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A private X desktop for whole-program tests: Xvfb on a free display, with
// a window manager and a compositor when asked, and a settings folder of
// its own. Drives the program as a user would, through xdotool, and looks
// at it through xprop, xwininfo and screenshots.
class XDesktop {
public:
    struct Options {
        bool windowManager = true;
        bool compositor = false;
    };
    explicit XDesktop(Options options);
    XDesktop() : XDesktop(Options{}) {}
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool Ok() const { return !m_display.isEmpty(); }
    QString Display() const { return m_display; }
    QString ConfigHome() const { return m_config.path(); }
    QString SettingsFile() const { return m_config.path() + "/uTorvel/QUORVANDE.conf"; }
    void WriteSettings(const QString& userDefaultLines);
    QString ReadSettings() const;

    // Starts the clock; returns the id of its main window once it is mapped
    // (0 when it did not appear).
    unsigned StartClock(const QStringList& args = {}, const QStringList& env = {});
    QProcess& Clock() { return *m_clock; }
    // Waits for the clock to exit; its exit code, or -1.
    int WaitClockExit(int ms = 10000);

    // Runs an X tool on this display; its standard output.
    QString Run(const QString& program, const QStringList& args, int* exitCode = nullptr);
    QRect WindowRect(unsigned window); // outer rectangle on the root window
    QImage Screenshot();
    unsigned FindWindow(const QString& nameRegex, int ms = 5000);

    // Pointer and keys, as separate xdotool steps with short pauses.
    void MouseMove(int x, int y);
    void MouseDown(int button);
    void MouseUp(int button);
    void KeyDown(const QString& key);
    void KeyUp(const QString& key);
    void Key(const QString& keys);
    void Drag(QPoint from, QPoint to, int steps = 6);

    static void Pause(int ms);

private:
    QProcessEnvironment Environment() const;

    QString m_display;
    QTemporaryDir m_config;
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_wm;
    std::unique_ptr<QProcess> m_compositor;
    std::unique_ptr<QProcess> m_clock;
};
