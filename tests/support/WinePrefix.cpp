/*
 * Runs Windows programs under Wine in a throwaway prefix, copied by a script in the constructor
 * and shut down through its own wineserver in the destructor. The Wine processes share the
 * environment from Environment(), which ties them to this prefix and display. Commands that give
 * an answer go through Run, which blocks until they end; clocks go through Launch and keep
 * running. Registry reads parse the text that reg query prints.
 */
#include "tests/support/WinePrefix.h"

#include "tests/support/SettingsFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kWine = QStringLiteral(WINE64);
const QString kKey = QStringLiteral("HKCU\\Software\\%1\\QUORVANDE\\UserDefault").arg(QString::fromLatin1(kCompany));

} // namespace

WinePrefix::WinePrefix(const QString& display) : m_display(display)
{
    if (!m_dir.isValid())
        return;
    QProcess copy;
    copy.start(QStringLiteral(WINE_PREFIX_SCRIPT), {"copy", QStringLiteral(WINE_TEMPLATE), m_dir.path()});
    // A script that does not start, needs over 30 s, crashes or exits non-zero leaves m_ok false.
    // Nothing is thrown, so a test asks Ok() before anything else.
    m_ok = copy.waitForFinished(30000) && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
}

WinePrefix::~WinePrefix()
{
    // The first clock joins the others so that one loop ends them all. It is null when LaunchClock
    // was never called, hence the check inside the loop.
    m_others.push_back(std::move(m_clock));
    for (const std::unique_ptr<QProcess>& clock : m_others) {
        if (clock) {
            clock->kill();
            clock->waitForFinished(5000);
        }
    }
    // Ends whatever still runs in the prefix. It must happen here, as m_dir deletes the directory
    // only after this body is done.
    QProcess server;
    server.setProcessEnvironment(Environment());
    server.start(QFileInfo(kWine).path() + "/wineserver", {"-k"});
    server.waitForFinished(10000);
}

QProcessEnvironment WinePrefix::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("WINEPREFIX", m_dir.path());
    env.insert("WINEDEBUG", "-all");
    // No menu entries on the Linux desktop for the prefix's shortcuts.
    env.insert("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d");
    env.insert("DISPLAY", m_display);
    env.insert("TZ", "UTC");
    return env;
}

QString WinePrefix::Run(const QStringList& args, int* exitCode, int ms)
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(kWine, args);
    const bool finished = p.waitForFinished(ms);
    if (exitCode != nullptr)
        *exitCode = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::unique_ptr<QProcess> WinePrefix::Launch(const QStringList& args, const QString& program,
                                             const QStringList& env) const
{
    auto clock = std::make_unique<QProcess>();
    QProcessEnvironment e = Environment();
    // Split at the first '=' only: "A=b=c" sets A to "b=c". These entries come last and so
    // override those of Environment().
    for (const QString& kv : env)
        e.insert(kv.section('=', 0, 0), kv.section('=', 1));
    clock->setProcessEnvironment(e);
    clock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    clock->start(kWine, QStringList{program} + args);
    clock->waitForStarted(10000);
    return clock;
}

void WinePrefix::LaunchClock(const QStringList& args, const QString& program, const QStringList& env)
{
    // The assignment destroys the QProcess of an earlier clock, which kills it if it still runs.
    m_clock = Launch(args, program, env);
}

QProcess& WinePrefix::LaunchAnotherClock(const QStringList& args)
{
    // The vector holds pointers, so the reference handed out stays valid when later clocks make it
    // grow.
    m_others.push_back(Launch(args, QStringLiteral(QUORVANDE_EXE), {}));
    return *m_others.back();
}

int WinePrefix::WaitClockExit(int ms)
{
    if (!m_clock || !m_clock->waitForFinished(ms) || m_clock->exitStatus() != QProcess::NormalExit)
        return -1;
    return m_clock->exitCode();
}

bool WinePrefix::ClockRunning() const
{
    return m_clock && m_clock->state() != QProcess::NotRunning;
}

std::map<QString, QString> WinePrefix::Settings()
{
    return Values(kKey);
}

std::map<QString, QString> WinePrefix::Values(const QString& key)
{
    std::map<QString, QString> values;
    // Matches the indented value lines only, not the key's own line at column 0. "    Size
    // REG_DWORD    0x1f" becomes values["Size"] = "REG_DWORD 0x1f".
    static const QRegularExpression line("^\\s+(\\S+)\\s+(REG_\\S+)\\s+(.*)$");
    for (const QString& l : Run({"reg", "query", key}).split(QRegularExpression("\r?\n"))) {
        const auto m = line.match(l);
        if (m.hasMatch())
            values[m.captured(1)] = m.captured(2) + " " + m.captured(3).trimmed();
    }
    return values;
}

std::optional<qint64> WinePrefix::Dword(const QString& name)
{
    return Dword(kKey, name);
}

std::optional<qint64> WinePrefix::Dword(const QString& key, const QString& name)
{
    const auto values = Values(key);
    const auto it = values.find(name);
    if (it == values.end() || !it->second.startsWith("REG_DWORD 0x"))
        return std::nullopt;
    bool ok = false;
    // Skips the ten characters of "REG_DWORD " and keeps the 0x, which base 16 accepts: "REG_DWORD
    // 0x1f" gives 31. In 64 bits, 0xffffffff stays 4294967295 and does not turn into -1.
    const qint64 v = it->second.mid(10).toLongLong(&ok, 16);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

void WinePrefix::SetValue(const QString& name, const QString& type, const QString& data)
{
    // With /f an existing value is overwritten without a question that nobody would answer.
    Run({"reg", "add", kKey, "/v", name, "/t", type, "/d", data, "/f"});
}

QString WinePrefix::Expanded(const QString& windowsPath)
{
    // A path with spaces reaches echo in the quotes its command line needs.
    QString path = Run({"cmd", "/c", "echo", windowsPath}).trimmed();
    if (path.size() >= 2 && path.startsWith('"') && path.endsWith('"'))
        path = path.mid(1, path.size() - 2);
    return path;
}

QString WinePrefix::UnixPath(const QString& windowsPath)
{
    return Run({"winepath", "-u", windowsPath}).trimmed();
}
