#pragma once
#include "settings/Settings.h"

#include <string>

class CWindowCore;

// What the menu's commands (CAppCommands) ask of the application they run
// in: each platform's carries these out its own way.
class CAppPort {
public:
    virtual ~CAppPort() = default;
    CAppPort() = default;
    CAppPort(const CAppPort&) = delete;
    CAppPort& operator=(const CAppPort&) = delete;

    // The File pop-up's commands.
    virtual void OnAppAbout() = 0;
    virtual void OnAppPreference() = 0;
    virtual void OnAppExit() = 0;
    virtual void OnResetView() = 0;

    // The main window, which takes the options that concern it.
    virtual CWindowCore& Window() = 0;
    // An option changed: the face draws anew with it.
    virtual void Redraw() = 0;
    // Stores one value as the platform stores settings from the window; a
    // failure comes back as CAppCommands::OnOptionNotSaved.
    virtual void SaveOption(SettingValue value) = 0;
    // Start at sign-in: the platform's own entry, which the user may also
    // have made or removed elsewhere.
    virtual bool StartsAtSignIn() const = 0;
    virtual bool SetStartAtSignIn(bool start, std::string* reason) = 0;
    virtual void TellFailure(const std::string& text) = 0;
};
