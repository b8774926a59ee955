#include "settings/ProfileStore.h"

#include "settings/StoredValue.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#ifdef Q_OS_UNIX
#include <QLockFile>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr const char* kApplication = "QUORVANDE";

// Why a write to `file` failed, as the system says it: tries what saving
// does (make the folder, create a file beside the target, write, flush).
std::string WriteFailureReason(const QString& file)
{
#ifdef Q_OS_UNIX
    const QString dir = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(dir)) {
        const int saved = ::mkdir(QFile::encodeName(dir).constData(), 0700) == 0 ? 0 : errno;
        return "cannot create folder " + dir.toStdString() + (saved != 0 ? std::string(": ") + std::strerror(saved) : "");
    }
    std::string probe = (dir + "/.quorvande-probe-XXXXXX").toStdString();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return std::strerror(errno);
    const char data[4096] = {};
    const bool ok = ::write(fd, data, sizeof data) == static_cast<ssize_t>(sizeof data) && ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!ok)
        return std::strerror(saved);
#else
    Q_UNUSED(file);
#endif
    return "the settings could not be written";
}

std::unique_ptr<CProfileStore>& TheStore()
{
    static std::unique_ptr<CProfileStore> store;
    return store;
}

} // namespace

CProfileStore::CProfileStore(const QString& company, const QString& application)
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, company, application))
{
    m_settings->setFallbacksEnabled(false); // per user only: no system-wide values
}

QString CProfileStore::FileName() const
{
    return m_settings->fileName();
}

bool CProfileStore::FileChanged()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    FileStamp now;
    struct stat info {};
    if (::stat(QFile::encodeName(FileName()).constData(), &info) == 0)
        now = {true, static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
               static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
    const bool changed = !m_seen || !(*m_seen == now);
    m_seen = now;
    return changed;
#else
    return true;
#endif
}

int CProfileStore::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    // Picks up another process's write. One stat tells whether the file is
    // still the one read last; only then does QSettings look at it again
    // (and re-read it when its own, coarser, time stamp moved).
    if (FileChanged())
        m_settings->sync();
    const QVariant value = m_settings->value(QString::fromLatin1(section) + '/' + QString::fromLatin1(entry));
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QByteArray text = value.toString().toLatin1();
        return ParseStoredInt(std::string_view(text.constData(), static_cast<std::size_t>(text.size())))
            .value_or(defaultValue);
    }
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::UInt: // a registry DWORD above 2^31 - 1: same bit pattern
        return static_cast<int>(value.toUInt());
    case QMetaType::LongLong: {
        const qlonglong v = value.toLongLong();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<unsigned>::max())
            return defaultValue;
        return static_cast<int>(static_cast<unsigned>(v));
    }
    default:
        return defaultValue;
    }
}

bool CProfileStore::WriteProfileInt(const char* section, const char* entry, int value, std::string* error)
{
    const Entry one{entry, value};
    return WriteProfileInts(section, {&one, 1}, error);
}

bool CProfileStore::WriteProfileInts(const char* section, std::span<const Entry> entries, std::string* error)
{
    if (WriteEntries(section, entries))
        return true;
    if (error != nullptr)
        *error = "could not save settings to " + FileName().toStdString() + ": " + WriteFailureReason(FileName());
    return false;
}

#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
// The registry (a property list on macOS): QSettings writes in place.
bool CProfileStore::WriteEntries(const char* section, std::span<const Entry> entries)
{
    for (const Entry& e : entries)
        m_settings->setValue(QString::fromLatin1(section) + '/' + QString::fromLatin1(e.name), e.value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
#else
bool CProfileStore::WriteEntries(const char* section, std::span<const Entry> entries)
{
    // The values are written into a copy of the file, which then replaces
    // it. The reading instance never holds unsaved changes, so a failed
    // save leaves nothing behind that a later read would show or retry.
    const QString file = FileName();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QLockFile lock(file + ".lock"); // the lock every QSettings writer of this file takes
    if (!lock.lock())
        return false;
    QTemporaryFile copy(file + ".XXXXXX");
    if (!copy.open())
        return false;
    // A file that exists but cannot be read is not replaced: its other
    // values would be lost.
    QFile current(file);
    if (current.exists() && (!current.open(QIODevice::ReadOnly) || copy.write(current.readAll()) < 0))
        return false;
    copy.close();
    {
        QSettings edit(copy.fileName(), QSettings::IniFormat);
        for (const Entry& e : entries)
            // A plain int: decimal text here, a 4-byte DWORD in a registry.
            edit.setValue(QString::fromLatin1(section) + '/' + QString::fromLatin1(e.name), e.value);
        edit.sync();
        if (edit.status() != QSettings::NoError)
            return false;
    }
    if (::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(file).constData()) != 0)
        return false;
    copy.setAutoRemove(false);
    return true;
}
#endif

void SetRegistryKey(const char* company)
{
    TheStore() = std::make_unique<CProfileStore>(QString::fromLatin1(company), QString::fromLatin1(kApplication));
}

int ReadSetting(Setting setting)
{
    const SettingDef& def = DefOf(setting);
    if (!TheStore())
        return def.defaultValue;
    return TheStore()->GetProfileInt(kSection, def.name, def.defaultValue);
}

bool WriteSetting(Setting setting, int value, std::string* error)
{
    if (!TheStore()) {
        if (error != nullptr)
            *error = "no settings store is set up";
        return false;
    }
    return TheStore()->WriteProfileInt(kSection, DefOf(setting).name, value, error);
}

bool SaveSettings(std::initializer_list<SettingValue> values)
{
    std::string error = "no settings store is set up";
    if (TheStore()) {
        std::vector<CProfileStore::Entry> entries;
        for (const SettingValue& v : values)
            entries.push_back({DefOf(v.setting).name, v.value});
        if (TheStore()->WriteProfileInts(kSection, entries, &error))
            return true;
    }
    std::fprintf(stderr, "quorvande: %s\n", error.c_str());
    return false;
}
