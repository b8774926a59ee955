#pragma once

#include "settings/linux/ProfileStore.h"
#include "tests/support/SettingsFile.h"

#include <QTemporaryDir>

#include <cstdlib>

// Points this process's store at `folder` as its configuration home.
inline void UseConfigHome(const QString& folder)
{
    ::setenv("XDG_CONFIG_HOME", folder.toLocal8Bit().constData(), 1);
    SetRegistryKey(kCompany);
}

// A configuration home of its own for one test, never the user's, with
// this process's store pointed at it.
struct TempSettings {
    TempSettings() { UseConfigHome(dir.path()); }
    QString Home() const { return dir.path(); }
    QString File() const { return SettingsFileIn(dir.path()); }
    QTemporaryDir dir;
};
