/*
 * Turns a command identifier into a call on the port or a change of one option. OnCommand handles
 * the plain actions and start at sign-in itself and looks the rest up in the option table. The
 * values in force live in m_options, which also answers the check marks. A value the user picks
 * goes through Change, which updates memory, window, face and storage in that order. Until
 * LoadOptions has run, m_options holds the defaults.
 */
#include "app/AppCommands.h"

#include "frame/WindowCore.h"

void CAppCommands::LoadOptions()
{
    m_options = COptionValues::Stored();
    for (const OptionRow& row : OptionRows())
        if (row.setting)
            Apply(row, m_options.Of(*row.setting));
}

void CAppCommands::OnCommand(int id)
{
    switch (id) {
    case ID_APP_ABOUT:
        m_port.OnAppAbout();
        return;
    case ID_APP_PREFERENCE:
        m_port.OnAppPreference();
        return;
    case ID_APP_EXIT:
        m_port.OnAppExit();
        return;
    case ID_OPTION_START_AT_SIGN_IN:
        if (std::string reason; !m_port.SetStartAtSignIn(!m_port.StartsAtSignIn(), &reason))
            m_port.TellFailure(reason);
        return;
    case ID_OPTION_RESET_VIEW:
        m_port.OnResetView();
        return;
    default:
        break;
    }
    const OptionChoice* choice = nullptr;
    const OptionRow* row = RowOf(id, &choice);
    // Separators, unknown identifiers and rows without a stored setting end here, so row->setting
    // holds a value below.
    if (row == nullptr || !row->setting)
        return;
    if (choice != nullptr)
        Change(*row, choice->value);
    else if (row->mark == OptionMark::Switch)
        Change(*row, m_options.On(*row->setting) ? 0 : 1);
}

bool CAppCommands::OptionChecked(int id) const
{
    if (id == ID_OPTION_START_AT_SIGN_IN)
        return m_port.StartsAtSignIn();
    const OptionChoice* choice = nullptr;
    const OptionRow* row = RowOf(id, &choice);
    if (row == nullptr || !row->setting)
        return false;
    // A choice is checked by equality: with an opacity of 200 in force, none of the five items is
    // checked.
    return choice != nullptr ? m_options.Of(*row->setting) == choice->value : m_options.On(*row->setting);
}

bool CAppCommands::OptionAvailable(int id) const
{
    const OptionChoice* choice = nullptr;
    RowOf(id, &choice);
    return choice == nullptr || !choice->needsLayers || m_port.Window().SupportsLayers();
}

void CAppCommands::ChooseLayer(Layer layer)
{
    if (const OptionRow* row = RowOf(ID_OPTION_LAYER_NORMAL))
        Change(*row, static_cast<int>(layer));
}

void CAppCommands::OnOptionNotSaved()
{
    // Change is not used here, as it would save again straight after a failed save.
    const COptionValues stored = COptionValues::Stored();
    for (const OptionRow& row : OptionRows())
        if (row.setting && stored.Of(*row.setting) != m_options.Of(*row.setting)) {
            m_options.Set(*row.setting, stored.Of(*row.setting));
            Apply(row, stored.Of(*row.setting));
        }
    m_port.Redraw();
}

void CAppCommands::Change(const OptionRow& row, int value)
{
    if (value == m_options.Of(*row.setting))
        return;
    // Set before Apply, so that a ChooseLayer with the same layer arriving meanwhile ends at the
    // test above.
    m_options.Set(*row.setting, value);
    Apply(row, value);
    m_port.Redraw();
    m_port.SaveOption({*row.setting, value});
}

void CAppCommands::Apply(const OptionRow& row, int value)
{
    if (row.window != nullptr)
        row.window(m_port.Window(), value);
}
