#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QRegularExpression>
#include <QString>

// Where the program keeps its settings, written out once for the tests:
// the company's folder (on Windows its registry key) and the file in it.
inline constexpr const char* kCompany = "uTorvel";

// The clock's settings file below a configuration home, as a test writes
// it for the program and reads what the program left.
inline QString SettingsFileIn(const QString& configHome)
{
    return configHome + "/" + kCompany + "/QUORVANDE.conf";
}

// A file of the section the program reads, holding `userDefaultLines`.
inline void WriteUserDefault(const QString& configHome, const QString& userDefaultLines)
{
    QFile f(SettingsFileIn(configHome));
    QDir().mkpath(QFileInfo(f).path());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(("[UserDefault]\n" + userDefaultLines + "\n").toUtf8());
}

// What the file holds; empty when there is none.
inline QString ReadSettingsIn(const QString& configHome)
{
    QFile f(SettingsFileIn(configHome));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The window's rectangle in a Linux clock's settings: -1 for each value not
// stored.
inline QRect StoredRectIn(const QString& settings)
{
    const auto value = [&](const char* name) {
        const QRegularExpression line(QStringLiteral("^%1=(-?[0-9]+)$").arg(name), QRegularExpression::MultilineOption);
        const auto m = line.match(settings);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    return {value("WndX"), value("WndY"), value("WndWidth"), value("WndHeight")};
}
