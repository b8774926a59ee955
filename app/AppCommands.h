#pragma once
#include "app/AppPort.h"
#include "app/CommandIds.h"
#include "app/OptionTable.h"
#include "settings/Options.h"

// The commands of the clock's menu, sent by their identifiers from the
// menu and the keyboard on both platforms, and the extended menu's options
// (OptionRows): a new value is applied at once, where it changed, and
// stored beside the eight settings. Identifiers of no command here (F6 and
// Shift+F6: a single pane has no other to go to) do nothing.
class CAppCommands {
public:
    explicit CAppCommands(CAppPort& port) : m_port(port) {}

    // Reads the stored options and gives the window those that concern it,
    // at start.
    void LoadOptions();
    void OnCommand(int id);

    // What the extended menu shows: whether the option `id` is on, and
    // whether it can work here at all.
    bool OptionChecked(int id) const;
    bool OptionAvailable(int id) const;
    const COptionValues& CurrentOptions() const { return m_options; }

    // The one layer of three in force, chosen from our menu or through the
    // window manager's own (kept alike); the same again changes nothing.
    void ChooseLayer(Layer layer);
    // A save of an option failed: the options go back to what is stored,
    // so that the menu, the window and the face show what the clock keeps.
    void OnOptionNotSaved();

private:
    void Change(const OptionRow& row, int value);
    void Apply(const OptionRow& row, int value);

    CAppPort& m_port;
    COptionValues m_options;
};
