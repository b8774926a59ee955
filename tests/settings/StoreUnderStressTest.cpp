// The store on a busy or hostile machine: copies saving at once while the
// processors are busy, two users on one file, a file near the size limit,
// and saves that fail, are killed or are held up at every step of the way.
// After any of these, every reader sees a whole version of the file, and a
// save says it succeeded exactly when its contents are in place.
#include "platform/linux/UndoCopy.h"
#include "settings/IniText.h"
#include "tests/settings/StoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class StoreUnderStress : public StoreFixture {
protected:
    // A file whose values are at its end, where a save cut short would
    // show; with `linked`, it has a second name (a hard link).
    void MakeFile(const QByteArray& text, bool linked)
    {
        WriteRaw(text);
        const QString second = SecondName();
        QFile::remove(second);
        if (linked) {
            ASSERT_EQ(::link(file.toLocal8Bit().constData(), second.toLocal8Bit().constData()), 0);
        }
    }
    QString SecondName() const { return home.Home() + "/second-name.conf"; }

    // A second process, acting as `as` (the probe's user options), reads
    // WndX, saves Shadow=1 over `before` and reads WndX again: the save
    // lands, or, with a `refusal`, fails with it, naming `name`, and leaves
    // the file as it was; the reads see 5 all along.
    void ExpectSaveOver(const QByteArray& before, const QStringList& as, const QString& name, const char* refusal)
    {
        EXPECT_EQ(RunProbe(as + QStringList{"read", "WndX"}).out, "5") << "read as the settings";
        const Outcome save = RunProbe(as + QStringList{"write", "Shadow", "1"});
        if (refusal == nullptr) {
            EXPECT_EQ(save.exitCode, 0) << save.err.toStdString();
            EXPECT_EQ(ReadRaw(), before + "Shadow=1\n");
        } else {
            EXPECT_EQ(save.exitCode, 1);
            EXPECT_TRUE(save.err.contains(name) && save.err.contains(refusal)) << save.err.toStdString();
            EXPECT_EQ(ReadRaw(), before);
        }
        EXPECT_EQ(RunProbe(as + QStringList{"read", "WndX"}).out, "5");
    }

    // The preloaded faults of FailingCalls: `fault` is NAME:N:ACTION.
    Extras Failing(const QString& fault, const QString& mark) const
    {
        return {.env = {"LD_PRELOAD=" FAILING_CALLS, "FAILING_CALL=" + fault, "FAILING_CALL_MARK=" + mark,
                        "ASAN_OPTIONS=verify_asan_link_order=0"}};
    }
};

// Processes that keep the processors busy while they live (and two minutes
// at most, should the test itself be killed).
class CpuHogs {
public:
    explicit CpuHogs(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto& hog = m_hogs.emplace_back(std::make_unique<QProcess>());
            hog->start("timeout", {"120", "sh", "-c", "while :; do :; done"});
            hog->waitForStarted();
        }
    }
    ~CpuHogs()
    {
        // timeout hands the signal on to its loop; a kill would not.
        for (auto& hog : m_hogs) {
            hog->terminate();
            hog->waitForFinished(5000);
        }
    }
    CpuHogs(const CpuHogs&) = delete;
    CpuHogs& operator=(const CpuHogs&) = delete;

private:
    std::vector<std::unique_ptr<QProcess>> m_hogs;
};

QByteArray Saved(const QByteArray& before, std::initializer_list<IniValue> values)
{
    return QByteArray::fromStdString(
        SetIniValues(std::string_view(before.constData(), static_cast<std::size_t>(before.size())), "UserDefault",
                     std::span(values.begin(), values.size())));
}

TEST_F(StoreUnderStress, EveryCopysSaveLandsWhileTheProcessorsAreBusy)
{
    WriteRaw("[Mine]\nnote=kept\n");
    const CpuHogs hogs(2);
    const QStringList names = {"WndX", "WndY", "WndWidth", "WndHeight"};
    std::vector<QProcess*> copies;
    for (const QString& name : names)
        copies.push_back(Probe({"hammer", name, "300"}));
    for (QProcess* copy : copies)
        EXPECT_EQ(Finish(copy), 0) << copy->readAllStandardError().constData();
    for (const SettingDef& def : kSettings) {
        if (names.contains(def.name)) {
            EXPECT_EQ(ReadSetting(def.setting), 300) << def.name;
        }
    }
    EXPECT_TRUE(ReadRaw().startsWith("[Mine]\nnote=kept\n"));
}

// The window's rectangle is read at start while another copy saves its
// own: all four values come from one of its saves.
TEST_F(StoreUnderStress, TheRectangleIsReadFromOneSave)
{
    WriteRaw("[UserDefault]\nWndX=1\nWndY=1\n");
    QProcess* saves = Probe({"pairs", "2000"});
    ASSERT_TRUE(saves->waitForStarted());
    do {
        const Outcome watch = RunProbe({"watch", "5000"});
        ASSERT_EQ(watch.exitCode, 0) << "two saves mixed: " << watch.out.toStdString();
    } while (!saves->waitForFinished(0) && saves->state() != QProcess::NotRunning);
    EXPECT_EQ(saves->exitCode(), 0);
}

TEST_F(StoreUnderStress, TwoUsersOnOneFileLoseNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user to act as";
    // A folder and a file both may write; the first save makes the lock
    // file as the superuser.
    WriteRaw("[UserDefault]\n");
    for (const QString& path : {home.Home(), folderPath, file})
        ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), path == file ? 0666 : 0777), 0);
    ASSERT_EQ(RunProbe({"write", "Shadow", "1"}).exitCode, 0);
    QProcess* root = Probe({"hammer", "WndX", "300"});
    QProcess* nobody = Probe({"--as-nobody", "hammer", "WndY", "300"});
    EXPECT_EQ(Finish(root), 0) << root->readAllStandardError().constData();
    EXPECT_EQ(Finish(nobody), 0) << nobody->readAllStandardError().constData();
    EXPECT_EQ(ReadSetting(Setting::WndX), 300);
    EXPECT_EQ(ReadSetting(Setting::WndY), 300);
    EXPECT_EQ(ReadSetting(Setting::Shadow), 1);
    EXPECT_TRUE(QFileInfo::exists(file + ".lock")) << "never removed under the other's feet";
}

TEST_F(StoreUnderStress, ASaveNeverMakesTheFileTooLargeToRead)
{
    constexpr int kMiB = 1024 * 1024;
    struct Row {
        const char* what;
        int size; // of the file before the save
        bool saves;
    };
    const Row rows[] = {
        {"a save that would cross the limit", kMiB - 10, false},
        {"one that just fits", kMiB - 60, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QByteArray before = "[UserDefault]\nWndX=200\nWndY=150\n;";
        before += QByteArray(r.size - before.size() - 1, 'c') + "\n";
        WriteRaw(before);
        const Outcome save = RunProbe({"write", "WndX", "201", "WndY", "151", "WndWidth", "640", "WndHeight", "320"});
        const Outcome read = RunProbe({"read", "WndX"});
        if (r.saves) {
            EXPECT_EQ(save.exitCode, 0) << save.err.toStdString();
            EXPECT_EQ(read.out, "201");
            EXPECT_LE(ReadRaw().size(), kMiB);
        } else {
            EXPECT_EQ(save.exitCode, 1);
            EXPECT_TRUE(save.err.contains("larger than 1 MiB")) << save.err.toStdString();
            EXPECT_EQ(ReadRaw(), before) << "left as it was";
            EXPECT_EQ(read.out, "200") << "still readable";
        }
    }
}

TEST_F(StoreUnderStress, ReadersNeverSeeAnUpdateInPlaceHalfDone)
{
    const QByteArray before = "[Padding]\nk=" + QByteArray(20000, 'p') +
                              "\n[UserDefault]\nWndX=-1999999999\n"
                              "WndY=-1999999999\n";
    MakeFile(before, true);
    // The update stops for a second between writing the new contents and
    // cutting the file to their length; a reader comes meanwhile.
    const QString mark = home.Home() + "/mark";
    QProcess* save = Probe({"write", "WndX", "2", "WndY", "2"}, Failing("ftruncate:1:pause", mark));
    for (int i = 0; i < 500 && !QFileInfo::exists(mark); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(QFileInfo::exists(mark)) << "the save never got there";
    const Outcome seen = RunProbe({"watch", "1"});
    EXPECT_EQ(seen.exitCode, 0) << "a half-done file: " << seen.out.toStdString();
    EXPECT_EQ(Finish(save), 0);
    EXPECT_EQ(ReadRaw(), Saved(before, {{"WndX", "2"}, {"WndY", "2"}}));
}

// Every step of a save fails, or the process is killed there: the file is
// never left half written for a reader, a failure puts the old contents
// back before the save returns, success is reported exactly when the new
// contents are in place, and the next save goes on from a whole file. As
// for a plain file, so for the two updated in place: a hard-linked one and
// one another user owns.
TEST_F(StoreUnderStress, ASaveFailingOrKilledAtAnyStepLeavesOneWholeVersion)
{
    enum class Kind { Plain, Linked, OthersFile };
    const QByteArray before = "[Padding]\nk=" + QByteArray(20000, 'p') +
                              "\n[UserDefault]\nWndX=-1999999999\n"
                              "WndY=-1999999999\n";
    const QByteArray after = Saved(before, {{"WndX", "7"}, {"WndY", "7"}});
    const QString mark = home.Home() + "/mark";
    int faults = 0;
    for (const Kind kind : {Kind::Plain, Kind::Linked, Kind::OthersFile}) {
        if (kind == Kind::OthersFile && ::geteuid() != 0)
            continue; // needs a second user to act as
        const bool linked = kind == Kind::Linked;
        const char* const kindName = kind == Kind::Plain ? "plain, " : linked ? "linked, " : "another user's, ";
        for (const char* call : {"pwrite", "ftruncate", "fsync", "fallocate", "rename", "unlink"}) {
            for (const char* action : {"error", "kill"}) {
                for (int n = 1;; ++n) {
                    SCOPED_TRACE(std::string(kindName) + call + " #" + std::to_string(n) + ": " + action);
                    QDir(folderPath).removeRecursively();
                    MakeFile(before, linked);
                    QStringList args{"write", "WndX", "7", "WndY", "7"};
                    if (kind == Kind::OthersFile) {
                        // The superuser's file, which nobody may write but not own.
                        for (const QString& path : {home.Home(), folderPath, file})
                            ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), path == file ? 0666 : 0777), 0);
                        args.prepend("--as-nobody");
                    }
                    QFile::remove(mark);
                    const Outcome save =
                        RunProbe(args, 10000, Failing(QStringLiteral("%1:%2:%3").arg(call).arg(n).arg(action), mark));
                    if (!QFileInfo::exists(mark))
                        break; // a save makes fewer such calls
                    ++faults;
                    // The bytes themselves, before any reader could repair them.
                    const QByteArray raw = ReadRaw();
                    if (save.exitCode == 0) {
                        EXPECT_EQ(raw, after) << "reported saved";
                    }
                    if (save.exitCode == 1) {
                        EXPECT_EQ(raw, before) << "reported failed, and the file not put back";
                    }
                    // What another copy reads: one whole version, the old
                    // one where the save was reported failed.
                    const Outcome x = RunProbe({"read", "WndX"});
                    const Outcome pair = RunProbe({"watch", "1"});
                    EXPECT_EQ(pair.exitCode, 0) << pair.out.toStdString();
                    if (save.exitCode == 1) {
                        EXPECT_EQ(x.out, "-1999999999");
                    } else {
                        EXPECT_TRUE(x.out == "7" || x.out == "-1999999999") << x.out.toStdString();
                    }
                    // The next save goes on from that whole version.
                    ASSERT_EQ(RunProbe({"write", "Shadow", "1"}).exitCode, 0);
                    const QByteArray whole = x.out == "7" ? after : before;
                    EXPECT_EQ(ReadRaw(), whole + "Shadow=1\n");
                    const QStringList left = QDir(folderPath).entryList(QDir::Files | QDir::Hidden);
                    EXPECT_EQ(left, (QStringList{"QUORVANDE.conf", "QUORVANDE.conf.lock"}));
                    if (linked) {
                        QFile second(SecondName());
                        ASSERT_TRUE(second.open(QIODevice::ReadOnly));
                        EXPECT_EQ(second.readAll(), whole + "Shadow=1\n") << "still one file";
                    }
                }
            }
        }
    }
    EXPECT_GE(faults, 20) << "the faults never reached the save";
}

// Something by the name of an undo copy that is not one for the update in
// place it would undo: planted, cut short, another file's, a link or a
// folder. Readers never take it for the settings, a save never writes it
// into the file, and it goes where that is safe.
TEST_F(StoreUnderStress, OnlyAnUndoCopyOfTheUpdateItWasMadeForIsEverUsed)
{
    const QByteArray before = "[UserDefault]\nWndX=5\n";
    const QString undo = file + ".undo";
    const auto header = [this](qint64 inodeOffset, std::size_t oldSize, std::size_t newSize) {
        struct stat info {};
        ::stat(file.toLocal8Bit().constData(), &info);
        return QByteArray::fromStdString(UndoHeader(info.st_dev, info.st_ino + inodeOffset, oldSize, newSize));
    };
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(content), content.size());
    };
    // A whole, readable version of settings it would put back.
    const QByteArray planted = "[UserDefault]\nWndX=111\n";
    struct Row {
        const char* what;
        std::function<void()> plant;
        const char* refusal; // else nullptr: the save fails so, naming the undo copy, and keeps it
        bool removed;        // the save takes it away
        bool asRoot = false; // planted as another user, which needs the superuser
    };
    // One that would apply, but for whose it is and who may write it.
    const auto whole = [&](uid_t owner, mode_t mode) {
        write(undo, header(0, planted.size(), before.size()) + planted + before);
        ASSERT_EQ(::chown(undo.toLocal8Bit().constData(), owner, owner), 0);
        ASSERT_EQ(::chmod(undo.toLocal8Bit().constData(), mode), 0);
    };
    const Row rows[] = {
        {"64 MiB, its header naming the file",
         [&] {
             const std::size_t big = 64u << 20;
             QByteArray copy = header(0, big, 0);
             copy += planted;
             copy += QByteArray(static_cast<qsizetype>(big) - planted.size(), '\n');
             write(undo, copy);
         },
         nullptr, true},
        {"cut short", [&] { write(undo, header(0, planted.size(), before.size()) + planted); }, nullptr, true},
        {"another file's", [&] { write(undo, header(1, planted.size(), before.size()) + planted + before); }, nullptr,
         true},
        {"a symbolic link to a copy that would fit",
         [&] {
             const QString elsewhere = home.Home() + "/elsewhere.undo";
             write(elsewhere, header(0, planted.size(), before.size()) + planted + before);
             ASSERT_TRUE(QFile::link(elsewhere, undo));
         },
         nullptr, true},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(undo)); }, "Is a directory", false},
        // In a folder others may write, such as a shared one.
        // An update in place would need its name.
        {"another user's, who may not write the file", [&] { whole(65534, 0644); }, "another user's file has that name",
         false, true},
        {"this user's, but others may write it", [&] { whole(::geteuid(), 0666); }, nullptr, true},
        // In a folder shared with the group: anyone of it may have written it.
        {"this user's, but the group may write it", [&] { whole(::geteuid(), 0660); }, nullptr, true},
        {"this user's, the group may write it, others read it", [&] { whole(::geteuid(), 0664); }, nullptr, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.asRoot && ::geteuid() != 0)
            continue; // needs a second user to plant it
        QDir(folderPath).removeRecursively();
        QFile::remove(home.Home() + "/elsewhere.undo");
        MakeFile(before, true);
        r.plant();

        ExpectSaveOver(before, {}, undo, r.refusal);
        EXPECT_EQ(QFileInfo(undo).exists() || QFileInfo(undo).isSymLink(), !r.removed);
        if (QFileInfo::exists(home.Home() + "/elsewhere.undo")) {
            EXPECT_EQ(QFileInfo(home.Home() + "/elsewhere.undo").size(),
                      header(0, planted.size(), before.size()).size() + planted.size() + before.size())
                << "a link's target is never touched";
        }
    }
}

// In a folder every user may write (sticky, as /tmp), another user leaves
// files by the names the store uses beside the owner's settings: an undo
// copy the owner cannot read, a link, a large file, junk, a copy as an
// interrupted save leaves them. The owner's reads and saves go on as if
// they were not there, and each stays as it was. Only a save that needs
// such a name (an update in place of a hard-linked file keeps its undo copy
// there) fails, saying why, and leaves the file as it was.
TEST_F(StoreUnderStress, AnotherUsersFilesBesideTheSettingsNeverBlockNorVanish)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs two other users to act as";
    constexpr unsigned kOwner = 1, kOther = 65534; // daemon and nobody
    const QByteArray before = "[UserDefault]\nWndX=5\n";
    const QString elsewhere = home.Home() + "/elsewhere";
    const auto plant = [&](const QString& name, const QByteArray& content, mode_t mode) {
        QFile f(folderPath + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(content), content.size());
        f.close();
        ASSERT_EQ(::chown(f.fileName().toLocal8Bit().constData(), kOther, kOther), 0);
        ASSERT_EQ(::chmod(f.fileName().toLocal8Bit().constData(), mode), 0);
    };
    struct Row {
        const char* what;
        const char* name; // beside the settings file
        std::function<void()> plant;
        bool linked = false;           // the owner's file has a second name
        const char* refusal = nullptr; // else the save succeeds
    };
    const Row rows[] = {
        {"an undo copy its owner alone may read", "QUORVANDE.conf.undo",
         [&] { plant("QUORVANDE.conf.undo", "[UserDefault]\nWndX=111\n", 0600); }},
        {"a link by the undo copy's name", "QUORVANDE.conf.undo",
         [&] {
             ASSERT_TRUE(QFile::link(elsewhere, folderPath + "/QUORVANDE.conf.undo"));
             ASSERT_EQ(::lchown((folderPath + "/QUORVANDE.conf.undo").toLocal8Bit().constData(), kOther, kOther), 0);
         }},
        {"3 MB by the undo copy's name", "QUORVANDE.conf.undo",
         [&] { plant("QUORVANDE.conf.undo", QByteArray(3 << 20, 'x'), 0644); }},
        {"junk by the undo copy's name", "QUORVANDE.conf.undo", [&] { plant("QUORVANDE.conf.undo", "junk", 0644); }},
        {"what looks like a copy an interrupted save left", "QUORVANDE.conf.saving-AbCdEf",
         [&] { plant("QUORVANDE.conf.saving-AbCdEf", "[UserDefault]\nWndX=111\n", 0644); }},
        {"junk by the undo copy's name, the file hard-linked", "QUORVANDE.conf.undo",
         [&] { plant("QUORVANDE.conf.undo", "junk", 0644); }, true, "another user's file has that name"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QDir(folderPath).removeRecursively();
        QFile::remove(SecondName());
        MakeFile(before, r.linked);
        // The owner's folder, which the owner opened to everyone: the owner
        // could remove anything in it.
        ASSERT_EQ(::chmod(home.Home().toLocal8Bit().constData(), 0755), 0);
        for (const QString& path : {folderPath, file, SecondName()}) {
            if (!QFileInfo::exists(path))
                continue;
            const QByteArray p = path.toLocal8Bit();
            ASSERT_EQ(::chmod(p.constData(), path == folderPath ? 01777 : 0644), 0);
            ASSERT_EQ(::chown(p.constData(), kOwner, kOwner), 0);
        }
        r.plant();
        const QString planted = folderPath + "/" + r.name;
        const QFileInfo was(planted);
        const QByteArray wasData = was.isSymLink() ? QByteArray() : [&] {
            QFile f(planted);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        ExpectSaveOver(before, {"--as", QString::number(kOwner)}, planted, r.refusal);
        const QFileInfo now(planted);
        struct stat own {};
        if (::lstat(planted.toLocal8Bit().constData(), &own) != 0) {
            ADD_FAILURE() << "removed";
            continue;
        }
        EXPECT_EQ(own.st_uid, kOther);
        EXPECT_EQ(now.isSymLink(), was.isSymLink());
        if (now.isSymLink()) {
            EXPECT_EQ(now.symLinkTarget(), elsewhere);
        } else {
            EXPECT_EQ(now.size(), wasData.size());
            QFile f(planted);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), wasData);
        }
    }
}

// A save of a hard-linked file is killed as it cuts the file to its new
// length, and the user then edits the file where it is: the edit is the
// settings now, and the undo copy of that save no longer applies.
TEST_F(StoreUnderStress, AnEditAfterAnInterruptedUpdateIsNeverRolledBack)
{
    MakeFile("[UserDefault]\nWndX=111\n", true);
    const QString mark = home.Home() + "/mark";
    const Outcome killed = RunProbe({"write", "WndX", "222"}, 10000, Failing("ftruncate:1:kill", mark));
    ASSERT_TRUE(QFileInfo::exists(mark));
    ASSERT_NE(killed.exitCode, 0);
    ASSERT_TRUE(QFileInfo::exists(file + ".undo")) << "the killed save left its undo copy";
    EXPECT_EQ(RunProbe({"read", "WndX"}).out, "111") << "until then, the old contents";

    QFile edit(file);
    ASSERT_TRUE(edit.open(QIODevice::ReadWrite));
    ASSERT_TRUE(edit.resize(0));
    ASSERT_EQ(edit.write("[UserDefault]\nWndX=333\n"), 23);
    edit.close();
    EXPECT_EQ(RunProbe({"read", "WndX"}).out, "333");
    ASSERT_EQ(RunProbe({"write", "Shadow", "1"}).exitCode, 0);
    EXPECT_EQ(ReadRaw(), "[UserDefault]\nWndX=333\nShadow=1\n");
    EXPECT_FALSE(QFileInfo::exists(file + ".undo"));
}

// A save of a hard-linked file is killed once the file holds the new
// contents, before its undo copy goes; then the file is edited where it
// is. An update cut short (or its undoing) leaves only the new contents'
// start followed by the old contents' tail: that, and only that, is taken
// back. Any other mix of the two is an edit, and stays.
TEST_F(StoreUnderStress, OnlyWhatAnUpdateCutShortLeavesIsTakenBack)
{
    const QByteArray before = "[UserDefault]\nShadow=0\nWndX=10\nWndY=10\n";
    const QByteArray after = "[UserDefault]\nShadow=1\nWndX=20\nWndY=20\n";
    struct Row {
        const char* what;
        QByteArray file;  // written over the file where it is
        QByteArray reads; // Shadow, WndX and WndY as read then, and kept by the next save
    };
    const Row rows[] = {
        {"the new contents whole", after, "0 10 10"},
        {"the new start, the old tail", "[UserDefault]\nShadow=1\nWndX=20\nWndY=10\n", "0 10 10"},
        {"the old start, the new tail", "[UserDefault]\nShadow=0\nWndX=20\nWndY=20\n", "0 20 20"},
        {"the new start, an old middle, the new end", "[UserDefault]\nShadow=1\nWndX=10\nWndY=20\n", "1 10 20"},
        {"an old start, a new middle, the old end", "[UserDefault]\nShadow=0\nWndX=20\nWndY=10\n", "0 20 10"},
    };
    const QString mark = home.Home() + "/mark";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QDir(folderPath).removeRecursively();
        MakeFile(before, true);
        QFile::remove(mark);
        const Outcome killed =
            RunProbe({"write", "Shadow", "1", "WndX", "20", "WndY", "20"}, 10000, Failing("unlink:1:kill", mark));
        ASSERT_TRUE(QFileInfo::exists(mark));
        ASSERT_NE(killed.exitCode, 0);
        ASSERT_EQ(ReadRaw(), after);
        ASSERT_TRUE(QFileInfo::exists(file + ".undo")) << "the killed save left its undo copy";

        QFile edit(file);
        ASSERT_TRUE(edit.open(QIODevice::ReadWrite));
        ASSERT_TRUE(edit.resize(0));
        ASSERT_EQ(edit.write(r.file), r.file.size());
        edit.close();
        const auto reads = [&] {
            return (RunProbe({"read", "Shadow"}).out + " " + RunProbe({"read", "WndX"}).out + " " +
                    RunProbe({"read", "WndY"}).out)
                .toUtf8();
        };
        EXPECT_EQ(reads(), r.reads);
        ASSERT_EQ(RunProbe({"write", "ColorLC", "5"}).exitCode, 0);
        EXPECT_EQ(reads(), r.reads) << "the next save";
        EXPECT_FALSE(QFileInfo::exists(file + ".undo"));
    }
}

// The undoing of an update cut short is cut short in turn, at each of its
// writes: what it leaves is still taken for the old contents, and the next
// save puts them back whole.
TEST_F(StoreUnderStress, AnUndoingCutShortIsUndoneAgain)
{
    // Three pages, every one of them changed by the save (which moves what
    // follows WndX).
    const QByteArray before =
        "[UserDefault]\nWndX=-1999999999\nPad=" + QByteArray("012345678").repeated(1100) + "\nWndY=-1999999999\n";
    const QByteArray after = Saved(before, {{"WndX", "7"}, {"WndY", "7"}});
    const QString mark = home.Home() + "/mark";
    int cut = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("the undoing killed at its write #" + std::to_string(n));
        QDir(folderPath).removeRecursively();
        MakeFile(before, true);
        QFile::remove(mark);
        RunProbe({"write", "WndX", "7", "WndY", "7"}, 10000, Failing("unlink:1:kill", mark));
        ASSERT_EQ(ReadRaw(), after);
        QFile::remove(mark);
        RunProbe({"write", "Shadow", "1"}, 10000, Failing(QStringLiteral("pwrite:%1:kill").arg(n), mark));
        if (!QFileInfo::exists(mark) || ReadRaw() == before)
            break; // the undoing was over
        ++cut;
        EXPECT_EQ(RunProbe({"read", "WndX"}).out, "-1999999999");
        EXPECT_EQ(RunProbe({"read", "WndY"}).out, "-1999999999");
        ASSERT_EQ(RunProbe({"write", "Shadow", "1"}).exitCode, 0);
        EXPECT_EQ(ReadRaw(), before + "Shadow=1\n");
    }
    EXPECT_GE(cut, 4) << "the undoing writes the old tail, then its pages one by one";
}

TEST_F(StoreUnderStress, AFileSizeLimitFailsTheSaveAndLeavesTheFileWhole)
{
    // 12 KiB, under a limit of 8 KiB: the copies and the update in place
    // all meet it, past the values at the file's start.
    const QByteArray before = "[UserDefault]\nWndX=1\nWndY=1\n[Padding]\nk=" + QByteArray(12 * 1024, 'p') + "\n";
    struct Row {
        const char* what;
        bool ignoresTheSignal; // as the clock does; else the limit's signal ends the process
    };
    for (const Row& r : {Row{"the signal ignored", true}, Row{"killed by the signal", false}}) {
        SCOPED_TRACE(r.what);
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(linked ? "linked" : "plain");
            QDir(folderPath).removeRecursively();
            MakeFile(before, linked);
            const bool ignore = r.ignoresTheSignal;
            const Outcome save = RunProbe({"write", "WndX", "1000000", "WndY", "1000000"}, 10000, {.inChild = [ignore] {
                                              const rlimit limit{8 * 1024, 8 * 1024};
                                              ::setrlimit(RLIMIT_FSIZE, &limit);
                                              std::signal(SIGXFSZ, ignore ? SIG_IGN : SIG_DFL);
                                          }});
            EXPECT_NE(save.exitCode, 0);
            if (ignore) {
                EXPECT_TRUE(save.err.contains("File too large")) << save.err.toStdString();
            }
            EXPECT_EQ(RunProbe({"watch", "1"}).exitCode, 0);
            EXPECT_EQ(RunProbe({"read", "WndX"}).out, "1");
            ASSERT_EQ(RunProbe({"write", "Shadow", "1"}).exitCode, 0);
            EXPECT_EQ(ReadRaw(), Saved(before, {{"Shadow", "1"}}));
        }
    }
}

} // namespace
