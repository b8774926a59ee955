#pragma once
#include "app/CommandIds.h"
#include "settings/Options.h"
#include "settings/Settings.h"

#include <string>

// The commands of the clock's menu, sent by their identifiers from the
// menu and the keyboard on both platforms; each application carries out
// the File pop-up's its own way. The options of the extended menu are
// decided here: the new value is applied at once and stored beside the
// eight settings. Identifiers of no command here (F6 and Shift+F6: a single
// pane has no other to go to) do nothing.
class CAppCommands {
public:
    void OnCommand(int id);

    virtual void OnAppAbout() = 0;
    virtual void OnAppPreference() = 0;
    virtual void OnAppExit() = 0;

    // What the extended menu shows: whether the option `id` is on, and
    // whether it can work here at all.
    bool OptionChecked(int id) const;
    virtual bool OptionAvailable(int id) const = 0;

    // The one layer of three in force, chosen from our menu or through the
    // window manager's own (kept alike); the same again changes nothing.
    void ChooseLayer(Layer layer);

protected:
    CAppCommands() = default;
    CAppCommands(const CAppCommands&) = default;
    CAppCommands& operator=(const CAppCommands&) = default;
    ~CAppCommands() = default;

    // Reads the stored options, at start.
    void LoadOptions() { m_options = Options::Stored(); }
    const Options& CurrentOptions() const { return m_options; }
    // A save of an option failed: the options go back to what is stored,
    // so that the menu, the window and the face show what the clock keeps.
    void OnOptionNotSaved();

    // The window and the view take the options (the face reads its hours
    // from CurrentOptions).
    virtual void ApplyOptions(const Options& options) = 0;
    virtual void OnResetView() = 0;
    // Stores one value as the platform stores settings from the window.
    virtual void SaveOption(SettingValue value) = 0;
    // Start at sign-in: the platform's own entry, which the user may also
    // have made or removed elsewhere.
    virtual bool StartsAtSignIn() const = 0;
    virtual bool SetStartAtSignIn(bool start, std::string* reason) = 0;
    virtual void TellFailure(const std::string& text) = 0;

private:
    void ChangeOptions(const Options& options, SettingValue value);

    Options m_options;
};
