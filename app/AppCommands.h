#pragma once
#include "app/CommandIds.h"

// The File pop-up's commands, sent by their identifiers from the menu and
// the keyboard on both platforms; each application carries them out its
// own way. Identifiers of no command here (F6 and Shift+F6: a single pane
// has no other to go to) do nothing.
class CAppCommands {
public:
    void OnCommand(int id)
    {
        switch (id) {
        case ID_APP_ABOUT:
            OnAppAbout();
            break;
        case ID_APP_PREFERENCE:
            OnAppPreference();
            break;
        case ID_APP_EXIT:
            OnAppExit();
            break;
        default:
            break;
        }
    }

    virtual void OnAppAbout() = 0;
    virtual void OnAppPreference() = 0;
    virtual void OnAppExit() = 0;

protected:
    CAppCommands() = default;
    CAppCommands(const CAppCommands&) = default;
    CAppCommands& operator=(const CAppCommands&) = default;
    ~CAppCommands() = default;
};
