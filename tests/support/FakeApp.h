/*
 * Joins the real command handling and window core to a fake window system, and records the
 * requests that come back through the port. A test sends a command with OnCommand, then reads the
 * lists, the counter or the window system's record. Options are really saved, through
 * SaveSettings.
 */
#pragma once
#include "app/AppCommands.h"
#include "tests/support/FakeWindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// An application over a window core whose window system records what it
// is asked: the options reach the window through the core, once each.
class FakeApp final : public CAppPort {
public:
    FakeApp()
    {
        // The fake gets its core before the window is opened and reported as created; the options
        // are loaded last, when there is a window for them to reach.
        system.core = &window;
        system.window = window.Open({}, 1, 0);
        window.Created();
        commands.LoadOptions();
    }
    void OnAppAbout() override { done.push_back("about"); }
    void OnAppPreference() override { done.push_back("preferences"); }
    void OnAppExit() override { done.push_back("exit"); }
    void OnResetView() override { done.push_back("reset"); }
    CWindowCore& Window() override { return window; }
    void Redraw() override { ++redrawn; }
    void SaveOption(SettingValue value) override
    {
        std::string reason;
        // A failed assertion returns from this method only, so the command that asked for the save
        // carries on.
        ASSERT_TRUE(SaveSettings({&value, 1}, &reason)) << reason;
    }
    bool StartsAtSignIn() const override { return startsAtSignIn; }
    bool SetStartAtSignIn(bool start, std::string* reason) override
    {
        // A refusal leaves startsAtSignIn as it was, so a test can check that the option did not
        // change.
        if (signInFails) {
            *reason = "cannot write the entry";
            return false;
        }
        startsAtSignIn = start;
        return true;
    }
    void TellFailure(const std::string& text) override { failures.push_back(text); }
    void OnCommand(int id) { commands.OnCommand(id); }
    bool OptionChecked(int id) const { return commands.OptionChecked(id); }

    // Declared before the window core, which is constructed with a reference to it and so must be
    // destroyed first.
    FakeWindowSystem system;
    CWindowCore window{system, {true}};
    CAppCommands commands{*this};
    std::vector<std::string> done;
    std::vector<std::string> failures;
    int redrawn = 0;
    bool startsAtSignIn = false;
    bool signInFails = false;
};
