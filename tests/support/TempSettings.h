#pragma once

#include "settings/linux/ProfileStore.h"

#include <QTemporaryDir>

#include <cstdlib>

// A settings store of its own for one test, never the user's.
struct TempSettings {
    TempSettings()
    {
        ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
        SetRegistryKey("uTorvel");
    }
    QString File() const { return dir.path() + "/uTorvel/QUORVANDE.conf"; }
    QTemporaryDir dir;
};
