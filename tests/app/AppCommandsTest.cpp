// The extended menu's options as both applications carry them out: what a
// command changes, what is stored, what the menu shows.
#include "app/AppCommands.h"
#include "tests/support/FakeApp.h"
#include "tests/support/TempSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(AppCommands, TheFilePopUpsCommandsAndUnknownIdentifiers)
{
    TempSettings home;
    FakeApp app;
    for (const int id : {ID_APP_ABOUT, ID_APP_PREFERENCE, ID_NEXT_PANE, ID_PREV_PANE, ID_APP_EXIT, 0})
        app.OnCommand(id);
    EXPECT_EQ(app.done, (std::vector<std::string>{"about", "preferences", "exit"}));
    EXPECT_EQ(app.redrawn, 0);
    EXPECT_TRUE(app.system.layers.empty());
}

// The opacity's five choices: one checked, the one in force (75 %, the
// 192 of old, until one is chosen); a choice is applied and stored as its
// alpha. An alpha stored by hand that no choice has checks none.
TEST(AppCommands, OneOpacityOfFiveIsCheckedAndStoredAsItsAlpha)
{
    TempSettings home;
    const auto checked = [](const FakeApp& app) {
        std::vector<int> ids;
        for (const int id : {ID_OPTION_OPACITY_100, ID_OPTION_OPACITY_88, ID_OPTION_OPACITY_75, ID_OPTION_OPACITY_50,
                             ID_OPTION_OPACITY_25})
            if (app.OptionChecked(id))
                ids.push_back(id);
        return ids;
    };
    {
        FakeApp app;
        EXPECT_EQ(checked(app), std::vector<int>{ID_OPTION_OPACITY_75});
        EXPECT_FALSE(ReadStoredSetting(Setting::Opacity).has_value()) << "stored before it was chosen";
        const std::pair<int, int> choices[] = {{ID_OPTION_OPACITY_50, 128},
                                               {ID_OPTION_OPACITY_100, 255},
                                               {ID_OPTION_OPACITY_25, 64},
                                               {ID_OPTION_OPACITY_88, 224},
                                               {ID_OPTION_OPACITY_75, 192}};
        for (const auto& [id, alpha] : choices) {
            app.OnCommand(id);
            EXPECT_EQ(app.system.opacities.back(), alpha) << "not shown at once";
            EXPECT_EQ(ReadStoredSetting(Setting::Opacity), alpha);
            EXPECT_EQ(checked(app), std::vector<int>{id});
        }
    }
    SettingValue odd{Setting::Opacity, 200};
    ASSERT_TRUE(SaveSettings({&odd, 1}, nullptr));
    FakeApp app;
    EXPECT_EQ(app.system.opacities.back(), 200) << "a stored alpha no choice has";
    EXPECT_TRUE(checked(app).empty());
}

// On top, normal and below are one choice of three: the one chosen is
// checked, applied, then stored as the Parts' eight are; the one in force
// again changes and stores nothing.
TEST(AppCommands, TheLayerIsOneChoiceOfThreeAndStored)
{
    TempSettings home;
    FakeApp app;
    struct Step {
        int command;
        Layer layer;
        size_t applied; // asked of the window so far
    };
    const Step steps[] = {{ID_OPTION_LAYER_NORMAL, Layer::Normal, 0}, {ID_OPTION_ON_TOP, Layer::OnTop, 1},
                          {ID_OPTION_BELOW, Layer::Below, 2},         {ID_OPTION_BELOW, Layer::Below, 2},
                          {ID_OPTION_ON_TOP, Layer::OnTop, 3},        {ID_OPTION_ON_TOP, Layer::OnTop, 3},
                          {ID_OPTION_LAYER_NORMAL, Layer::Normal, 4}};
    for (const Step& s : steps) {
        app.OnCommand(s.command);
        ASSERT_EQ(app.system.layers.size(), s.applied);
        if (s.applied > 0) {
            EXPECT_EQ(app.system.layers.back(), s.layer);
            EXPECT_EQ(ReadSetting(Setting::Layer), static_cast<int>(s.layer));
        } else {
            EXPECT_EQ(ReadStoredSetting(Setting::Layer), std::nullopt) << "normal, never changed, was stored";
        }
        EXPECT_EQ(app.OptionChecked(ID_OPTION_ON_TOP), s.layer == Layer::OnTop);
        EXPECT_EQ(app.OptionChecked(ID_OPTION_LAYER_NORMAL), s.layer == Layer::Normal);
        EXPECT_EQ(app.OptionChecked(ID_OPTION_BELOW), s.layer == Layer::Below);
    }
}

TEST(AppCommands, SwitchesToggleAndTheNextStartReadsThem)
{
    TempSettings home;
    {
        FakeApp app;
        app.OnCommand(ID_OPTION_HOUR24);
        app.OnCommand(ID_OPTION_LOCK_PLACE);
        app.OnCommand(ID_OPTION_LOCK_PLACE);
        app.OnCommand(ID_OPTION_LOCK_PLACE);
        EXPECT_TRUE(app.OptionChecked(ID_OPTION_HOUR24));
        EXPECT_TRUE(app.OptionChecked(ID_OPTION_LOCK_PLACE));
        EXPECT_EQ(app.system.fixed, (std::vector<bool>{true, false, true})) << "the window's own means not kept off";
        EXPECT_TRUE(app.window.Locked());
        app.OnCommand(ID_OPTION_RESET_VIEW);
        EXPECT_EQ(app.done, std::vector<std::string>{"reset"});
    }
    SetRegistryKey(kCompany); // a fresh store, as at the next start
    FakeApp next;
    EXPECT_TRUE(next.OptionChecked(ID_OPTION_HOUR24));
    EXPECT_TRUE(next.OptionChecked(ID_OPTION_LOCK_PLACE));
    EXPECT_TRUE(next.window.Locked()) << "the stored lock not given to the window at start";
    EXPECT_FALSE(next.OptionChecked(ID_OPTION_ON_TOP));
    EXPECT_EQ(ReadStoredSetting(Setting::Layer), std::nullopt) << "an option never chosen is not stored";
}

// The window manager's own menu: its layer is kept like the menu's, and
// the same layer again stores nothing.
TEST(AppCommands, ALayerChosenThroughTheWindowManagerIsKept)
{
    TempSettings home;
    FakeApp app;
    app.commands.ChooseLayer(Layer::Normal);
    EXPECT_TRUE(app.system.layers.empty());
    EXPECT_EQ(ReadStoredSetting(Setting::Layer), std::nullopt);
    app.commands.ChooseLayer(Layer::Below);
    EXPECT_EQ(ReadSetting(Setting::Layer), 2);
    EXPECT_TRUE(app.OptionChecked(ID_OPTION_BELOW));
    app.OnCommand(ID_OPTION_LAYER_NORMAL);
    EXPECT_EQ(ReadSetting(Setting::Layer), 0);
}

TEST(AppCommands, StartAtSignInFollowsThePlatformsEntryAndReportsFailures)
{
    TempSettings home;
    FakeApp app;
    // Set after the constructor has loaded the options, so the check mark can come out right only
    // by asking StartsAtSignIn at that moment, not from a value read at start.
    app.startsAtSignIn = true; // made by the installer, or by hand
    EXPECT_TRUE(app.OptionChecked(ID_OPTION_START_AT_SIGN_IN));
    app.OnCommand(ID_OPTION_START_AT_SIGN_IN);
    EXPECT_FALSE(app.startsAtSignIn);
    app.signInFails = true;
    // The entry is off by now, so this tries to switch it on and is refused. The option must stay
    // unchecked, and the reason must reach TellFailure once, word for word.
    app.OnCommand(ID_OPTION_START_AT_SIGN_IN);
    EXPECT_FALSE(app.OptionChecked(ID_OPTION_START_AT_SIGN_IN));
    EXPECT_EQ(app.failures, std::vector<std::string>{"cannot write the entry"});
}

// Every switch, choice and pop-up item of the extended menu is one of the
// table's, made alike on both programs: a stored value the option does not
// know reads as its default; a layer above or below is offered only where
// the window system keeps one.
TEST(AppCommands, OddStoredValuesReadAsTheDefault)
{
    struct Row {
        Setting setting;
        int stored;
        int reads;
    };
    const Row rows[] = {
        {Setting::Layer, 0, 0},     {Setting::Layer, 2, 2},       {Setting::Layer, 3, 0},
        {Setting::Layer, -1, 0},    {Setting::Hour24, 1, 1},      {Setting::Hour24, 2, 0},
        {Setting::Hour24, -1, 0},   {Setting::LockPlace, 1, 1},   {Setting::LockPlace, INT_MAX, 0},
        {Setting::Opacity, 1, 1},   {Setting::Opacity, 200, 200}, {Setting::Opacity, 255, 255},
        {Setting::Opacity, 0, 192}, {Setting::Opacity, 256, 192}, {Setting::Opacity, INT_MIN, 192},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << DefOf(row.setting).name << "=" << row.stored);
        TempSettings home;
        SettingValue value{row.setting, row.stored};
        ASSERT_TRUE(SaveSettings({&value, 1}, nullptr));
        EXPECT_EQ(COptionValues::Stored().Of(row.setting), row.reads);
    }
}

TEST(AppCommands, ALayerAboveOrBelowIsOfferedOnlyWhereTheWindowSystemKeepsOne)
{
    TempSettings home;
    FakeApp app;
    for (const bool kept : {true, false}) {
        app.system.layersKept = kept;
        EXPECT_EQ(app.commands.OptionAvailable(ID_OPTION_ON_TOP), kept);
        EXPECT_EQ(app.commands.OptionAvailable(ID_OPTION_BELOW), kept);
        EXPECT_TRUE(app.commands.OptionAvailable(ID_OPTION_LAYER_NORMAL));
        EXPECT_TRUE(app.commands.OptionAvailable(ID_OPTION_OPACITY_50));
    }
}

} // namespace
