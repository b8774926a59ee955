#include "app/AppCommands.h"

#include "app/Resources.h"

namespace {

const OpacityChoice* OpacityOf(int command)
{
    for (const OpacityChoice& c : kOpacityChoices)
        if (c.command == command)
            return &c;
    return nullptr;
}

Layer LayerOf(int command)
{
    return command == ID_OPTION_ON_TOP ? Layer::OnTop : command == ID_OPTION_BELOW ? Layer::Below : Layer::Normal;
}

} // namespace

void CAppCommands::OnCommand(int id)
{
    Options o = m_options;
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
    case ID_OPTION_ON_TOP:
    case ID_OPTION_LAYER_NORMAL:
    case ID_OPTION_BELOW:
        ChooseLayer(LayerOf(id));
        break;
    case ID_OPTION_HOUR24:
        o.hour24 = !o.hour24;
        ChangeOptions(o, {Setting::Hour24, o.hour24 ? 1 : 0});
        break;
    case ID_OPTION_LOCK_PLACE:
        o.lockPlace = !o.lockPlace;
        ChangeOptions(o, {Setting::LockPlace, o.lockPlace ? 1 : 0});
        break;
    case ID_OPTION_START_AT_SIGN_IN:
        if (std::string reason; !SetStartAtSignIn(!StartsAtSignIn(), &reason))
            TellFailure(reason);
        break;
    case ID_OPTION_RESET_VIEW:
        OnResetView();
        break;
    default:
        if (const OpacityChoice* c = OpacityOf(id)) {
            o.opacity = c->alpha;
            ChangeOptions(o, {Setting::Opacity, c->alpha});
        }
        break;
    }
}

bool CAppCommands::OptionChecked(int id) const
{
    switch (id) {
    case ID_OPTION_ON_TOP:
    case ID_OPTION_LAYER_NORMAL:
    case ID_OPTION_BELOW:
        return m_options.layer == LayerOf(id);
    case ID_OPTION_HOUR24:
        return m_options.hour24;
    case ID_OPTION_LOCK_PLACE:
        return m_options.lockPlace;
    case ID_OPTION_START_AT_SIGN_IN:
        return StartsAtSignIn();
    default: {
        const OpacityChoice* c = OpacityOf(id);
        return c != nullptr && c->alpha == m_options.opacity;
    }
    }
}

void CAppCommands::ChooseLayer(Layer layer)
{
    if (layer == m_options.layer)
        return;
    Options o = m_options;
    o.layer = layer;
    ChangeOptions(o, {Setting::Layer, static_cast<int>(layer)});
}

void CAppCommands::OnOptionNotSaved()
{
    m_options = Options::Stored();
    ApplyOptions(m_options);
}

void CAppCommands::ChangeOptions(const Options& options, SettingValue value)
{
    m_options = options;
    ApplyOptions(options);
    SaveOption(value);
}
