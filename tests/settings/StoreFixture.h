#pragma once

#include "tests/support/TempSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// What a probe gets besides its arguments.
struct ProbeExtras {
    QStringList env = {};               // NAME=value
    std::function<void()> inChild = {}; // runs in the child before it starts (limits, signals)
};

// A settings home of the test's own, the store pointed at it, and the
// settings probe to act on it from a second process.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.dir.isValid());
        SetConfigHome(home.Home());
    }

    void SetConfigHome(const QString& folder)
    {
        configHome = folder;
        file = SettingsFileIn(folder);
        folderPath = QFileInfo(file).path();
        UseConfigHome(folder);
    }

    void WriteRaw(const QByteArray& content)
    {
        QDir().mkpath(folderPath);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(content), content.size());
    }

    QByteArray ReadRaw() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    using Extras = ProbeExtras;

    // Starts the probe as a second process on the same store.
    QProcess* Probe(const QStringList& args, const Extras& extras = {})
    {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", configHome);
        for (const QString& e : extras.env)
            env.insert(e.section('=', 0, 0), e.section('=', 1));
        p->setProcessEnvironment(env);
        if (extras.inChild)
            p->setChildProcessModifier(extras.inChild);
        p->start(QStringLiteral(SETTINGS_PROBE), args);
        probes.emplace_back(p);
        return p;
    }

    static int Finish(QProcess* p)
    {
        EXPECT_TRUE(p->waitForFinished(60000));
        return p->exitCode();
    }

    struct Outcome {
        int exitCode; // -1: still running after the time allowed (then killed)
        QString out;
        QString err;
    };
    // Runs the probe to its end, allowing it `ms`: a hang shows as -1.
    Outcome RunProbe(const QStringList& args, int ms = 10000, const Extras& extras = {})
    {
        QProcess* p = Probe(args, extras);
        if (!p->waitForFinished(ms)) {
            p->kill();
            p->waitForFinished(5000);
            return {-1, {}, {}};
        }
        return {p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed(),
                QString::fromLocal8Bit(p->readAllStandardError()).trimmed()};
    }

    TempSettings home;
    QString configHome; // the home in use: home's, or one a test chose
    QString folderPath; // the settings file's folder
    QString file;
    std::vector<std::unique_ptr<QProcess>> probes;
};
