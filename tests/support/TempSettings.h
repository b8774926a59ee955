#pragma once

#include "settings/ProfileStore.h"

#include <QSettings>
#include <QTemporaryDir>

// A settings store of its own for one test, never the user's.
struct TempSettings {
    TempSettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        SetRegistryKey("uTorvel");
    }
    QTemporaryDir dir;
};
