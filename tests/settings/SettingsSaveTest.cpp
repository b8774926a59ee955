// Saving the settings on an unlucky machine: a full disk, special files,
// locks left behind or held, interrupted saves, linked or protected files,
// and lines the store does not read. A save either writes the whole new
// file or leaves the old one as it was, and says why in one line.
#include "platform/linux/FileLock.h"
#include "settings/IniText.h"
#include "tests/settings/StoreFixture.h"
#include "tests/support/SmallDisk.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using SettingsSave = StoreFixture;

// Parses the bytes with the store's own INI parser and looks only in [UserDefault]. A missing
// section and a missing key both come back as "(none)", so a lost line compares unequal to
// whatever number a test expects instead of crashing it.
std::string Stored(const QByteArray& raw, const char* key)
{
    // The length is passed along because a raw file may hold NUL bytes; a view built from the
    // pointer alone would end at the first one and hide the lines after it.
    const IniSections sections = ParseIni(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())));
    const auto s = sections.find("UserDefault");
    if (s == sections.end() || !s->second.contains(key))
        return "(none)";
    return s->second.find(key)->second;
}

// What a folder holds, sorted.
std::vector<std::string> Entries(const QString& folder)
{
    std::vector<std::string> names;
    // Hidden and System are needed to see dot files, FIFOs and dangling links, which QDir
    // otherwise leaves out, so a stray file of such a kind would go unnoticed.
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.push_back(name.toStdString());
    // QDir's default order ignores case and would put "other.conf" before "QUORVANDE.conf". Byte
    // order puts the capital Q first, the same as the std::sort on the expected names in
    // ASaveCleansUpAfterInterruptedOnes, and the vectors are compared element by element.
    std::sort(names.begin(), names.end());
    return names;
}

// What a folder holds besides the settings file and its lock file (which
// stays for the next save): copies or undo copies left behind.
std::vector<std::string> Leftovers(const QString& folder)
{
    std::vector<std::string> names = Entries(folder);
    // Both names are matched whole, so "QUORVANDE.conf.saving-Ab12Cd" or "QUORVANDE.conf.undo"
    // stays in the list and fails a check for no leftovers.
    std::erase_if(names, [](const std::string& n) { return n == "QUORVANDE.conf" || n == "QUORVANDE.conf.lock"; });
    return names;
}

// The failure line: one line, naming the file and the reason.
void ExpectReported(const QString& err, const QString& file, const QString& reason)
{
    EXPECT_TRUE(err.contains(file)) << err.toStdString();
    EXPECT_TRUE(err.contains(reason)) << "expected '" << reason.toStdString() << "' in: " << err.toStdString();
    // RunProbe has already trimmed the output, so the message's final newline is gone and a
    // newline found here means a second line.
    EXPECT_FALSE(err.contains('\n')) << err.toStdString();
}

TEST_F(SettingsSave, AFullDiskNeverEmptiesNorTearsTheFile)
{
    SmallDisk disk(64);
    if (!disk.Ok())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    // Points file, folderPath and the probe's XDG_CONFIG_HOME at the small disk together. It has
    // to come before WriteRaw and RunProbe, or they would work on the roomy home that SetUp chose.
    SetConfigHome(disk.Path());
    struct Row {
        const char* what;
        int paddingKib; // of a section that is not ours, to be kept
        int freeKib;
        bool saves;
    };
    // The save adds just the nine bytes of "Shadow=1\n", yet the second row must fail: a whole new
    // copy of over 10 KiB does not fit in 8 KiB beside the old file.
    const Row rows[] = {
        {"a small file, 12 KiB free", 0, 12, true},
        {"a 10 KiB file, 8 KiB free", 10, 8, false},
        {"a small file, nothing free", 0, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The space has to be free again before WriteRaw, which needs room for this row's own
        // file.
        QFile::remove(disk.Path() + "/filler");
        QByteArray before = "[Mine]\n";
        // Each line is 64 bytes: "note", five digits, "=", 53 letters and the newline. Sixteen
        // make a KiB, so 10 KiB takes 160 lines.
        for (int i = 0; i < r.paddingKib * 16; ++i)
            before += "note" + QByteArray::number(i).rightJustified(5, '0') + "=" + QByteArray(53, 'n') + "\n";
        // [UserDefault] comes last, so a key new to it lands at the very end of the file, and the
        // expected result is simply the old bytes plus one line.
        before += "\n[UserDefault]\nWndX=5\nColorLC=42\n";
        WriteRaw(before);
        // Done after WriteRaw, so that the free space is what remains once the old file is already
        // on the disk.
        ASSERT_TRUE(disk.LeaveFree(r.freeKib)) << disk.FreeKib() << " KiB free";

        const Outcome save = RunProbe({"write", "Shadow", "1"});
        const QByteArray after = ReadRaw();
        if (r.saves) {
            EXPECT_EQ(save.exitCode, 0) << save.err.toStdString();
            EXPECT_EQ(after, before + "Shadow=1\n");
        } else {
            EXPECT_EQ(save.exitCode, 1);
            ExpectReported(save.err, file, "No space left on device");
            EXPECT_EQ(after, before) << "the old file, byte for byte";
        }
        EXPECT_EQ(Leftovers(folderPath), std::vector<std::string>{}) << "no copy left behind";
    }
}

// The first save makes the settings' folders; where it then fails, it
// takes back what it made.
TEST_F(SettingsSave, AFailedSaveLeavesNoFolderItMadeBehind)
{
    SmallDisk disk(64);
    struct Home {
        QString existing; // the folder the save begins making folders in
        QString config;   // the configuration home below it
    };
    struct Row {
        const char* what;
        // Run inside the loop and not while the table is built, because filling the disk must not
        // disturb the row before it.
        std::function<Home()> make; // an empty home: the row cannot run here
        const char* reason;
    };
    const Row rows[] = {
        {"a home so deep that the lock file's name is too long",
         [this] {
             // Folders of 250 characters, down to where the settings'
             // folder can still be made but no file in it can be named.
             const int settingsFolder = static_cast<int>(QStringLiteral("/uTorvel").size());
             // Linux paths hold at most 4095 characters. With "/uTorvel" (8) the settings' folder
             // is 4076 long and can be made; "/QUORVANDE.conf" (15) gives 4091 and still fits, but
             // "/QUORVANDE.conf.lock" (20) gives 4096, one too many. A longer file name or folder
             // name needs this number worked out again.
             const int deepest = 4076 - settingsFolder;
             QString deep = home.Home();
             // Each round adds 251 characters and stops short of the goal, leaving 1 to 251 for
             // the last folder. From a home of 30 characters, 16 rounds reach 4046, and "/" with
             // 21 letters makes 4068. Names of 250 stay under the usual limit of 255 for one name.
             while (deep.size() + 251 < deepest)
                 deep += "/" + QString(250, 'd');
             deep += "/" + QString(deepest - deep.size() - 1, 'e');
             return Home{home.Home(), deep};
         },
         "File name too long"},
        {"a full disk",
         [&disk] {
             if (!disk.Ok() || !disk.LeaveFree(0))
                 return Home{};
             // None of the three folders under the disk's root exists yet, so a save that makes
             // some of them before it runs out of space has several levels to take back.
             return Home{disk.Path(), disk.Path() + "/home/of/mine"};
         },
         "No space left on device"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Home h = r.make();
        if (h.config.isEmpty()) {
            std::printf("skipped '%s': %s\n", r.what, disk.SkipReason().toLocal8Bit().constData());
            // Only this row is passed over; GTEST_SKIP would leave the whole test and lose the
            // other row.
            continue;
        }
        // Listed after make(), so that what the row itself put there counts as old. The top level
        // is enough: whatever the save makes further down hangs from a new entry here.
        const std::vector<std::string> before = Entries(h.existing);
        SetConfigHome(h.config);
        const Outcome save = RunProbe({"write", "Shadow", "1"});
        EXPECT_EQ(save.exitCode, 1);
        EXPECT_TRUE(save.err.contains(r.reason)) << save.err.toStdString();
        EXPECT_EQ(Entries(h.existing), before) << "nothing new where the save began making folders";
    }
}

TEST_F(SettingsSave, SpecialFilesAreNeitherReadNorReplaced)
{
    // The file starts with a valid Shadow=1, so a reader that took in just the first part of it
    // would answer 1. The expected 0 shows that the file was refused as a whole.
    QByteArray big = "[UserDefault]\nShadow=1\n[Padding]\n";
    big += QByteArray(2 * 1024 * 1024, 'x');
    struct Row {
        const char* what;
        std::function<void(const QString&)> make;
        const char* reason;
    };
    // A failed ASSERT inside these lambdas returns from the lambda alone. The lstat in the loop
    // below is what ends the test if nothing was made.
    const Row rows[] = {
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(p.toLocal8Bit().constData(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); },
         "not a regular file"},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, "Is a directory"},
        {"a 2 MiB file",
         [&big](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(big);
         },
         "larger than 1 MiB"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The rows leave a FIFO, a link, a folder or a file under one name, so each starts from an
        // emptied folder, without the last row's lock file either.
        QDir(folderPath).removeRecursively();
        QDir().mkpath(folderPath);
        r.make(file);
        struct stat before {};
        // lstat looks at the link itself; stat would follow it and describe /dev/zero, and a
        // replaced link could pass unseen.
        ASSERT_EQ(::lstat(file.toLocal8Bit().constData(), &before), 0);

        // Reading neither blocks nor reads without bound: the default.
        const Outcome read = RunProbe({"read", "Shadow"}, 5000);
        // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends. Either
        // would use up the 5 seconds, and RunProbe would return -1.
        EXPECT_EQ(read.exitCode, 0) << "the read hung or failed";
        EXPECT_EQ(read.out, "0");
        const Outcome save = RunProbe({"write", "Shadow", "1"}, 5000);
        EXPECT_EQ(save.exitCode, 1) << "the save hung or went through";
        ExpectReported(save.err, file, r.reason);

        struct stat after {};
        ASSERT_EQ(::lstat(file.toLocal8Bit().constData(), &after), 0);
        // A file moved into place by rename brings a new inode, so an equal one shows that the
        // entry was not swapped; size and time then speak against a write into it.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

TEST_F(SettingsSave, LockFilesLeftBehindAreTakenOverAtOnce)
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // The process id is this test's own, so the process it names is alive on this very host. The
    // save must still go ahead, since nobody holds the lock: what the file says does not count.
    const QByteArray lockBody = QByteArray::number(::getpid()) + "\nbash\n" + host + "\n";
    struct Row {
        const char* what;
        QByteArray content;
    };
    const Row rows[] = {
        {"empty", ""},
        {"garbage", QByteArray("\x01\xff garbage", 10)},
        {"another host", "4242\nQUORVANDE\nsome-other-host\n"},
        {"a live process that is not a copy of the clock", lockBody},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WriteRaw("[UserDefault]\nShadow=0\n");
        QFile lock(file + ".lock");
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(r.content);
        // Closing flushes the content, so that the probe finds it on the disk.
        lock.close();
        // Waiting out a 30-second stale-lock time would show as a hang here.
        const Outcome save = RunProbe({"write", "Shadow", "1"}, 5000);
        EXPECT_EQ(save.exitCode, 0) << save.err.toStdString();
        EXPECT_EQ(Stored(ReadRaw(), "Shadow"), "1");
        EXPECT_TRUE(QFile::exists(file + ".lock")) << "the lock file stays, for the next save";
    }
}

TEST_F(SettingsSave, ALockPathThatIsNotAFileFailsTheSaveWithItsReason)
{
    struct Row {
        const char* what;
        std::function<void(const QString&)> make;
        const char* reason;
    };
    const Row rows[] = {
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, "Is a directory"},
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(p.toLocal8Bit().constData(), 0600), 0); },
         "not a regular file"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QDir(folderPath).removeRecursively();
        WriteRaw("[UserDefault]\nShadow=0\n");
        // Made after WriteRaw, which creates the folder again. Were the order reversed, there
        // would be no folder to put it in.
        r.make(file + ".lock");
        const Outcome save = RunProbe({"write", "Shadow", "1"}, 5000);
        EXPECT_EQ(save.exitCode, 1) << "the save hung or went through";
        // The lock's path begins with the settings file's path, so a message naming either one
        // passes.
        ExpectReported(save.err, file, r.reason);
        EXPECT_EQ(ReadRaw(), "[UserDefault]\nShadow=0\n");
    }
}

TEST_F(SettingsSave, ALiveHolderOfTheLockIsWaitedForBriefly)
{
    WriteRaw("[UserDefault]\nShadow=0\n");
    {
        // Another copy saving: it lets go after a moment, and the save follows.
        auto held = std::make_unique<CFileLock>();
        std::string reason;
        // With no waiting time, the lock is either free now or the test stops. This must be
        // settled before the thread starts: an ASSERT that returned past a running std::thread
        // would end the whole process.
        ASSERT_EQ(held->Lock((file + ".lock").toStdString(), CFileLock::Kind::Exclusive, std::chrono::milliseconds(0),
                             &reason),
                  CFileLock::Result::Held)
            << reason;
        // RunProbe blocks this thread, so another one has to let go. It destroys the lock through
        // a reference to `held`, which is why it is joined before the scope ends.
        std::thread release([&held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            held.reset();
        });
        const Outcome save = RunProbe({"write", "Shadow", "1"}, 10000);
        release.join();
        EXPECT_EQ(save.exitCode, 0) << save.err.toStdString();
        EXPECT_EQ(Stored(ReadRaw(), "Shadow"), "1");
    }
    {
        // A holder that does not let go: the save gives up after a few
        // seconds, says why, and changes nothing.
        CFileLock held;
        std::string reason;
        ASSERT_EQ(held.Lock((file + ".lock").toStdString(), CFileLock::Kind::Exclusive, std::chrono::milliseconds(0),
                            &reason),
                  CFileLock::Result::Held)
            << reason;
        const Outcome save = RunProbe({"write", "Shadow", "0"}, 10000);
        // Exit code 1 means that the save gave up by itself within the 10 seconds; a hang would
        // give -1. It asks for 0 where 1 is stored, so a write that slipped through would show.
        EXPECT_EQ(save.exitCode, 1) << "the save hung or went through";
        ExpectReported(save.err, file, "holds the lock file");
        EXPECT_EQ(Stored(ReadRaw(), "Shadow"), "1");
    }
}

TEST_F(SettingsSave, ASaveCleansUpAfterInterruptedOnes)
{
    WriteRaw("[UserDefault]\nShadow=0\n");
    // A leftover is the settings file's name, ".saving-" and exactly six characters. The names
    // below miss that by having none, seven or another file's name in front, and so must survive.
    const QStringList leftovers = {"QUORVANDE.conf.saving-Ab12Cd", "QUORVANDE.conf.saving-zzzzzz"};
    const QStringList others = {"QUORVANDE.conf.backup", "QUORVANDE.conf.saving-", "QUORVANDE.conf.saving-1234567",
                                "other.conf.saving-Ab12Cd", "QUORVANDE.conf.lock"};
    for (const QString& name : leftovers + others) {
        QFile f(folderPath + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, 'x'));
    }
    const Outcome save = RunProbe({"write", "Shadow", "1"});
    EXPECT_EQ(save.exitCode, 0) << save.err.toStdString();
    std::vector<std::string> expected = {"QUORVANDE.conf"};
    for (const QString& name : others)
        expected.push_back(name.toStdString());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(folderPath), expected) << "the leftovers go, the user's own files stay";
}

TEST_F(SettingsSave, KilledSavesNeitherTearTheFileNorPileUp)
{
    QByteArray padding = "[Mine]\n";
    // About 149 kB, which makes each save long enough to be hit midway. The values stand after it,
    // where a file cut short would lose them.
    for (int i = 0; i < 3000; ++i)
        padding += "line" + QByteArray::number(i) + "=" + QByteArray(40, 'p') + "\n";
    WriteRaw(padding + "\n[UserDefault]\nWndX=0\n");
    std::mt19937 random(7);
    for (int round = 0; round < 15; ++round) {
        QProcess* p = Probe({"hammer", "WndX", "100000"});
        ASSERT_TRUE(p->waitForStarted(5000));
        // Waits 20 to 79 ms. The fixed seed gives the same delays on each run, though where in a
        // save the kill falls still varies.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 60));
        ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
        // The process must be gone before the file is read, or it could still be changing it.
        p->waitForFinished(5000);
        const QByteArray raw = ReadRaw();
        ASSERT_TRUE(raw.startsWith(padding)) << "round " << round << ": the file is torn";
        // Whatever number is there is accepted, as the kill may come before or after a save took
        // effect; only a missing line counts as damage.
        ASSERT_NE(Stored(raw, "WndX"), "(none)") << "round " << round;
    }
    const Outcome save = RunProbe({"write", "Shadow", "1"});
    EXPECT_EQ(save.exitCode, 0) << save.err.toStdString();
    EXPECT_EQ(Leftovers(folderPath), std::vector<std::string>{});
    EXPECT_TRUE(ReadRaw().startsWith(padding));
}

TEST_F(SettingsSave, ASaveKeepsTheFilesLinksModeAndOwner)
{
    const QString real = home.Home() + "/real.conf";
    const QString second = home.Home() + "/second-name.conf";
    struct Row {
        const char* what;
        std::function<void()> make;
        std::function<void()> check;
        bool needsRoot = false;
    };
    // Returns the whole stat record, of a link itself and not of its target. If the path is
    // missing the record stays zero, which fails the checks on type, mode and link count.
    const auto modeOf = [](const QString& p) {
        struct stat info {};
        ::lstat(p.toLocal8Bit().constData(), &info);
        return info;
    };
    const Row rows[] = {
        {"a symbolic link, relative",
         [&] {
             QFile f(real);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[UserDefault]\nShadow=0\n");
             f.close();
             // A relative target counts from the link's own folder, so this means real.conf in the
             // home. A save that took it from the working directory would miss the file.
             ASSERT_TRUE(QFile::link("../real.conf", file));
         },
         [&] {
             EXPECT_TRUE(S_ISLNK(modeOf(file).st_mode)) << "still a link";
             QFile f(real);
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             EXPECT_EQ(Stored(f.readAll(), "Shadow"), "1") << "the target is updated";
         }},
        {"a dangling symbolic link", [&] { ASSERT_TRUE(QFile::link(real, file)); },
         [&] {
             EXPECT_TRUE(S_ISLNK(modeOf(file).st_mode)) << "still a link";
             QFile f(real);
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             // The target did not exist, so the save creates it where the link points, with
             // nothing but the section and the new value.
             EXPECT_EQ(f.readAll(), "[UserDefault]\nShadow=1\n");
         }},
        {"a hard link",
         [&] {
             WriteRaw("[UserDefault]\nShadow=0\n");
             ASSERT_EQ(::link(file.toLocal8Bit().constData(), second.toLocal8Bit().constData()), 0);
         },
         [&] {
             // Renaming a new copy over one name would leave the other with the old contents. The
             // shared inode and the count of 2 show that the file was updated in place.
             EXPECT_EQ(modeOf(file).st_ino, modeOf(second).st_ino) << "still one file";
             EXPECT_EQ(modeOf(file).st_nlink, 2u);
             QFile f(second);
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             EXPECT_EQ(f.readAll(), "[UserDefault]\nShadow=1\n");
         }},
        {"mode 0640",
         [&] {
             WriteRaw("[UserDefault]\nShadow=0\n");
             ASSERT_EQ(::chmod(file.toLocal8Bit().constData(), 0640), 0);
         },
         [&] { EXPECT_EQ(modeOf(file).st_mode & 07777, 0640u); }},
        {"another owner",
         [&] {
             WriteRaw("[UserDefault]\nShadow=0\n");
             ASSERT_EQ(::chown(file.toLocal8Bit().constData(), 1234, 1235), 0);
             // The usual umask takes the group's write bit from new files, so 0664 survives only
             // if the save keeps or restores the mode.
             ASSERT_EQ(::chmod(file.toLocal8Bit().constData(), 0664), 0);
         },
         [&] {
             EXPECT_EQ(modeOf(file).st_uid, 1234u);
             EXPECT_EQ(modeOf(file).st_gid, 1235u);
             EXPECT_EQ(modeOf(file).st_mode & 07777, 0664u);
         },
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.needsRoot && ::geteuid() != 0) {
            std::printf("skipped '%s': needs the right to give a file away\n", r.what);
            continue;
        }
        QDir(folderPath).removeRecursively();
        // Both lie in the home, outside the folder just removed. A real.conf left over would stop
        // the dangling link from dangling, and an existing second name would make link() fail.
        QFile::remove(real);
        QFile::remove(second);
        QDir().mkpath(folderPath);
        r.make();
        const Outcome save = RunProbe({"write", "Shadow", "1"});
        EXPECT_EQ(save.exitCode, 0) << save.err.toStdString();
        // Read in this process and not by the probe, so a second reader also finds the value
        // through the link or the changed owner.
        EXPECT_EQ(ReadSetting(Setting::Shadow), 1);
        r.check();
        EXPECT_EQ(Leftovers(folderPath), std::vector<std::string>{});
    }
}

TEST_F(SettingsSave, AFileMadeReadOnlyIsNotOverwritten)
{
    // Not even by the superuser, who could.
    WriteRaw("[UserDefault]\nShadow=0\n");
    // The mode alone would not stop a save: the superuser passes permission checks, and a rename
    // needs write permission on the folder, not on the file. The refusal therefore has to come
    // from a look at the file itself.
    ASSERT_EQ(::chmod(file.toLocal8Bit().constData(), 0444), 0);
    const Outcome save = RunProbe({"write", "Shadow", "1"});
    EXPECT_EQ(save.exitCode, 1);
    ExpectReported(save.err, file, "Permission denied");
    EXPECT_EQ(ReadRaw(), "[UserDefault]\nShadow=0\n");
    struct stat info {};
    ::stat(file.toLocal8Bit().constData(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

TEST_F(SettingsSave, LinesTheStoreDoesNotReadNeverBlockASave)
{
    using namespace std::string_literals;
    // The last entry gives its length, 14, because it holds a NUL byte at which a plain string
    // would end.
    const QByteArray odd[] = {
        "# a comment of the user's\n",
        "\xEF\xBB\xBF",
        "a line without an equals sign\n",
        QByteArray("stray\0bytes\x01\xfe\n", 14),
    };
    for (const QByteArray& lines : odd) {
        SCOPED_TRACE(lines.toStdString());
        // A byte order mark counts only at the very start of a file, so it goes before the
        // section's header, and the other lines go after it. WndX ends in "\r\n" to show that a
        // save keeps that ending while its own line gets a bare "\n".
        const QByteArray before =
            (lines.startsWith("\xEF") ? lines + "[UserDefault]\n" : "[UserDefault]\n" + lines) + "WndX=5\r\n";
        WriteRaw(before);
        const Outcome save = RunProbe({"write", "Shadow", "1"});
        EXPECT_EQ(save.exitCode, 0) << save.err.toStdString();
        EXPECT_EQ(ReadRaw(), before + "Shadow=1\n") << "every line kept as it was";
        // Shows that the header is still recognised behind the byte order mark, and that the
        // carriage return does not spoil the number.
        EXPECT_EQ(ReadSetting(Setting::WndX), 5);
        EXPECT_EQ(ReadSetting(Setting::Shadow), 1);
    }
}

} // namespace
