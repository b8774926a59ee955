/*
 * Adjusts Qt for the whole process: one function installs a translator, the other redirects where
 * user settings are stored.
 */
#include "app/linux/QtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

bool UseJapaneseQtTexts(QCoreApplication& app)
{
    // The application owns the translator, as installTranslator does not take ownership.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

// Call before any QSettings is made: existing objects keep their path.
void KeepNoQtSettings()
{
    // A folder that no one can create a file in, not even the superuser.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}
