#pragma once

#include <QString>
#include <QTemporaryDir>

// A tiny tmpfs for tests of a full disk, mounted in a mount namespace of the
// test process's own, so it goes away with the process whatever happens.
// Needs the right to mount (root in CI); Ok() is false otherwise, with the
// reason in SkipReason().
class SmallDisk {
public:
    explicit SmallDisk(int kib);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Ok() const { return m_mounted; }
    QString SkipReason() const { return m_reason; }
    QString Path() const { return m_dir.path(); }

    // Fills the disk up, then frees `kib` of it again.
    bool LeaveFree(int kib);
    // What the disk has free, in KiB.
    long long FreeKib() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};
