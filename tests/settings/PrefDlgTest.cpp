/*
 * Drives the preferences dialog with simulated keys and clicks and judges it by the settings file
 * it leaves. The fixture gives each test its settings and a scripted colour chooser, so no colour
 * dialog opens there. Saves that block or fail run an event loop inside the click on OK, so timers
 * started beforehand answer message boxes, watch the dialog and free the lock. A child process
 * plays the second copy that holds the lock. The last tests run the real chooser, in this process
 * and across two runs of a probe.
 */
#include "settings/linux/ColorChooser.h"
#include "settings/linux/PrefDlg.h"
#include "tests/support/TempSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFrame>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>

#include <sys/stat.h>

namespace {

// Answers the chooser as a user would, one answer a call, and notes what
// the dialog asked.
struct ScriptedChooser : CColorChooser {
    // A test must queue one answer for each click on a colour button, because front() on an empty
    // deque is undefined. nullopt stands for a cancelled chooser.
    std::deque<std::optional<COLORREF>> answers;
    std::vector<COLORREF> defaultsOffered;
    std::optional<COLORREF> Choose(QWidget*, COLORREF factoryDefault) override
    {
        defaultsOffered.push_back(factoryDefault);
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Matches the whole caption and gives nullptr if no button has it. The Japanese captions are
// therefore part of what these tests check.
QPushButton* Button(QWidget& dialog, const QString& text)
{
    for (auto* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The colour swatches, segment first: the plain frames of the dialog.
QFrame* Swatch(QWidget& dialog, int index)
{
    // findChildren also returns classes derived from QFrame, such as labels; comparing the
    // meta-object leaves only plain frames. A further plain frame in the dialog could shift the
    // indexes, and at() throws if there are too few.
    std::vector<QFrame*> swatches;
    for (auto* f : dialog.findChildren<QFrame*>())
        if (f->metaObject() == &QFrame::staticMetaObject)
            swatches.push_back(f);
    return swatches.at(static_cast<std::size_t>(index));
}

// Read from the palette and not from drawn pixels, so it also works on a dialog that was never
// shown.
QColor SwatchColor(QWidget& dialog, int index)
{
    return Swatch(dialog, index)->palette().color(QPalette::Window);
}

// Answers every message box as soon as it is up, and keeps what it said.
struct MessageBoxAnswers {
    // A modal message box keeps the click that caused it from returning, so the answer has to come
    // from a timer running in the box's own event loop. Create this object before the click.
    MessageBoxAnswers()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer.start(10);
    }
    QStringList texts;
    QTimer timer;
};

class Preferences : public ::testing::Test {
protected:
    // Gives an empty string when the file cannot be opened, so comparing with "" also covers a
    // file that was never created.
    QString Stored() const
    {
        QFile f(settings.File());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    TempSettings settings;
    // Tests queue answers after building the dialog, so the dialog has to use this very object.
    ScriptedChooser chooser;
};

TEST_F(Preferences, OkWithoutChangesWritesAllFourIncludingDefaults)
{
    CPrefDlg dialog(nullptr, chooser);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // OK must have the focus from the start, so that Return alone accepts the dialog.
    EXPECT_EQ(QApplication::focusWidget(), Button(dialog, "OK"));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The whole file is compared, so a fifth key or a different order fails as well.
    EXPECT_EQ(Stored(), "[UserDefault]\nColorLC=3293234\nColorSubst=9226400\nNoToolWindow=0\nShadow=0\n");
}

TEST_F(Preferences, AFailedSaveSaysWhyAndKeepsTheDialogOpen)
{
    // Creates the file first: chmod needs something to act on, and the later comparison needs
    // known contents.
    SaveSettings({{Setting::Shadow, 0}});
    const QString before = Stored();
    const QByteArray file = settings.File().toLocal8Bit();
    ASSERT_EQ(::chmod(file.constData(), 0444), 0); // made read-only by its user
    CPrefDlg dialog(nullptr, chooser);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.m_chkShadow->setChecked(true);
    MessageBoxAnswers answers;
    QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
    const QString shown = answers.texts.join('\n');
    EXPECT_TRUE(shown.contains("設定を保存できませんでした") && shown.contains(settings.File()) &&
                shown.contains("Permission denied"))
        << shown.toStdString();
    EXPECT_TRUE(dialog.isVisible()) << "the choices stay for another try";
    EXPECT_EQ(Stored(), before);

    // Writable again: the same OK saves and closes.
    ASSERT_EQ(::chmod(file.constData(), 0644), 0);
    // The tick set before the failure must still be there, as nothing sets it again before
    // Shadow=1 is expected.
    QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(Stored().contains("Shadow=1\n")) << Stored().toStdString();
}

// Another copy of the clock holding the settings' lock, as while it saves,
// until its input is closed.
struct LockHolder {
    // The child gets the same configuration folder, without which it would lock some other file.
    // held becomes true only if exactly "held" and a newline arrive within ten seconds, so tests
    // assert it before going on.
    explicit LockHolder(const QString& configHome)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", configHome);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(SETTINGS_PROBE), {"hold"});
        held = process.waitForReadyRead(10000) && process.readAllStandardOutput() == "held\n";
    }
    // After an explicit Release this runs a second time; with the process gone, the wait returns
    // at once.
    ~LockHolder() { Release(); }
    void Release()
    {
        // Closing the channel gives the child end of input, its signal to let go. Waiting for its
        // exit makes sure the lock is free when this returns, unless five seconds were not enough.
        process.closeWriteChannel();
        process.waitForFinished(5000);
    }
    QProcess process;
    bool held = false;
};

TEST_F(Preferences, OkWaitsForAnotherCopysSaveWhileTheProgramGoesOn)
{
    CPrefDlg dialog(nullptr, chooser);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    LockHolder other(settings.dir.path());
    ASSERT_TRUE(other.held);
    dialog.m_chkShadow->setChecked(true);
    // The program's events go on during the wait (the clock draws on);
    // the dialog waits greyed; the other copy lets go after a while.
    int ticks = 0;
    // One tick that finds the dialog enabled turns this false for good, so it covers the whole
    // wait and not just its end.
    bool greyed = true;
    MessageBoxAnswers answers;
    QTimer tick;
    // Runs only if the click on OK keeps processing events. The tenth tick, some 200 ms after the
    // start, frees the lock; if events stood still, no tick would come and the save would have to
    // give up.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        greyed = greyed && !dialog.isEnabled();
        if (++ticks == 10)
            other.Release();
    });
    tick.start(20);
    QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
    tick.stop();
    EXPECT_EQ(answers.texts, QStringList{});
    // More than ten are fine: ticks go on between the release and the moment the save gets
    // through.
    EXPECT_GE(ticks, 10) << "the program stood still";
    EXPECT_TRUE(greyed);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(Stored().contains("Shadow=1\n")) << Stored().toStdString();
}

// The holder lives to the end of the test, so the click returns only once the save has given up
// and its message has been answered.
TEST_F(Preferences, ALockNeverLetGoIsAFailedSaveThatKeepsTheDialogOpen)
{
    CPrefDlg dialog(nullptr, chooser);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    LockHolder other(settings.dir.path());
    ASSERT_TRUE(other.held);
    MessageBoxAnswers answers;
    QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
    EXPECT_TRUE(answers.texts.join('\n').contains("holds the lock file")) << answers.texts.join('\n').toStdString();
    EXPECT_TRUE(dialog.isVisible());
    // The greying of the wait must be undone, or the user could neither try again nor cancel.
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(Stored(), "");
}

TEST_F(Preferences, ControlsFollowTheTemplatesTabOrder)
{
    CPrefDlg dialog(nullptr, chooser);
    EXPECT_EQ(dialog.windowTitle(), "環境設定");
    QStringList order;
    QWidget* w = Button(dialog, "OK");
    // The focus chain also holds widgets that are not buttons, and those would show up as "?". The
    // expected list thus proves that nothing else stands between these six.
    for (int i = 0; i < 6; ++i, w = w->nextInFocusChain())
        order << (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text() : QString("?"));
    EXPECT_EQ(order, (QStringList{"OK", "キャンセル", "セグメントカラー", "基板カラー", "シャドウ付き",
                                  "ツールバーボタンを表示*"}));
    // Each swatch on its button's row, left of it; OK and Cancel top right.
    for (const auto& [index, text] : {std::pair{0, "セグメントカラー"}, std::pair{1, "基板カラー"}}) {
        const QRect swatch = Swatch(dialog, index)->geometry(), button = Button(dialog, text)->geometry();
        EXPECT_LT(swatch.right(), button.left()) << text;
        EXPECT_EQ(swatch.top(), button.top()) << text;
    }
    // A stored colour keeps red in its lowest byte: 3293234 is 0x324032, giving red 50, green 64,
    // blue 50. The board's 9226400 is 0x8CC8A0, giving 160, 200, 140.
    EXPECT_EQ(SwatchColor(dialog, 0), QColor(50, 64, 50));
    EXPECT_EQ(SwatchColor(dialog, 1), QColor(160, 200, 140));
    EXPECT_GT(Button(dialog, "OK")->x(), Button(dialog, "セグメントカラー")->geometry().right());
    EXPECT_LT(Button(dialog, "OK")->y(), Button(dialog, "キャンセル")->y());
}

TEST_F(Preferences, PickedColourShowsAtOnceButCancelStoresNothing)
{
    CPrefDlg dialog(nullptr, chooser);
    chooser.answers = {RGB(255, 0, 0)};
    QTest::mouseClick(Button(dialog, "セグメントカラー"), Qt::LeftButton);
    EXPECT_EQ(dialog.m_clrSegment, RGB(255, 0, 0));
    EXPECT_EQ(SwatchColor(dialog, 0), QColor(255, 0, 0));
    QTest::mouseClick(Button(dialog, "キャンセル"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Stored(), "");
}

TEST_F(Preferences, CancelledChooserKeepsTheWorkingColour)
{
    SaveSettings({{Setting::ColorSubst, 0x00102030}});
    CPrefDlg dialog(nullptr, chooser);
    // Used in click order: the board button gets the cancel, the segment button the colour.
    chooser.answers = {std::nullopt, RGB(1, 2, 3)};
    QTest::mouseClick(Button(dialog, "基板カラー"), Qt::LeftButton);
    EXPECT_EQ(dialog.m_clrBoard, 0x00102030u);
    QTest::mouseClick(Button(dialog, "セグメントカラー"), Qt::LeftButton);
    // Each button offers its own colour's factory default.
    EXPECT_EQ(chooser.defaultsOffered, (std::vector<COLORREF>{9226400, 3293234}));
    dialog.accept();
    // 0x00102030 is 1056816 in decimal, the value from before the cancelled choice; RGB(1, 2, 3)
    // is 1 + 2 * 256 + 3 * 65536 = 197121.
    EXPECT_TRUE(Stored().contains("ColorSubst=1056816\n")) << Stored().toStdString();
    EXPECT_TRUE(Stored().contains("ColorLC=197121\n")) << Stored().toStdString();
}

TEST_F(Preferences, SwitchesAreReadAsAnyNonZeroAndWrittenAsZeroOrOne)
{
    // Neither value is 0 or 1, so both boxes must start ticked. The untouched Shadow is then
    // written as 1 instead of 7, and the clicked NoToolWindow goes from -3 to 0.
    SaveSettings({{Setting::Shadow, 7}, {Setting::NoToolWindow, -3}});
    CPrefDlg dialog(nullptr, chooser);
    EXPECT_TRUE(dialog.m_chkShadow->isChecked());
    EXPECT_TRUE(dialog.m_chkTaskbar->isChecked());
    QTest::mouseClick(dialog.m_chkTaskbar, Qt::LeftButton);
    dialog.accept();
    EXPECT_TRUE(Stored().contains("Shadow=1\n")) << Stored().toStdString();
    EXPECT_TRUE(Stored().contains("NoToolWindow=0\n")) << Stored().toStdString();
}

TEST_F(Preferences, EscapeWritesNothing)
{
    CPrefDlg dialog(nullptr, chooser);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Makes a change first, so that Escape has something to discard.
    QTest::mouseClick(dialog.m_chkShadow, Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Stored(), "");
}

// The real chooser, answered through Qt's own dialog.
TEST(ColorChooser, StartsOnBlackWithTheDefaultFirstAndKeepsCustomColoursForTheRun)
{
    // Qt keeps the custom colours per process, not per dialog, so they are checked before anything
    // here sets one.
    CQtColorChooser chooser;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::white)) << i;
    QColor started, first;
    // Scheduled before Choose, which does not return until its dialog is closed; the callback runs
    // inside that dialog's event loop.
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        started = dialog->currentColor();
        first = QColorDialog::customColor(0);
        QColorDialog::setCustomColor(2, Qt::red);
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    EXPECT_EQ(chooser.Choose(nullptr, 3293234), RGB(10, 20, 30));
    EXPECT_EQ(started, QColor(Qt::black));
    EXPECT_EQ(first, QColor(50, 64, 50));

    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        started = dialog->currentColor();
        // Slot 0 must now hold the default of this second call, while slot 2 keeps the red from
        // the first.
        first = QColorDialog::customColor(0);
        dialog->reject();
    });
    EXPECT_EQ(chooser.Choose(nullptr, 9226400), std::nullopt);
    EXPECT_EQ(started, QColor(Qt::black)) << "black again, not the last choice";
    EXPECT_EQ(first, QColor(160, 200, 140));
    EXPECT_EQ(QColorDialog::customColor(2), QColor(Qt::red)) << "kept while the program runs";
}

// Two runs share one configuration folder, so anything the first wrote there would be found by the
// second. White is the colour of a slot nobody has set.
TEST(ColorChooser, CustomColoursAreGoneAfterARestart)
{
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CHOOSER_PROBE), {"add"});
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    p.start(QStringLiteral(CHOOSER_PROBE), {"show"});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), "#ffffff");
    // And Qt's own settings keep no trace of them.
    QFile qt(config.path() + "/QtProject.conf");
    // The file need not exist at all; then nothing was kept and there is nothing to search.
    if (qt.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(qt.readAll().contains("4294901760")) << "red (0xffff0000) was stored";
    }
}

} // namespace
