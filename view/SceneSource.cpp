/*
 * Builds the program's own scene source from four callbacks that capture nothing and ask the local
 * clock or the settings at each call, so the source itself holds no values.
 */
#include "view/SceneSource.h"

#include "settings/Settings.h"

SceneSource SceneSource::Stored()
{
    return {[] {
                SYSTEMTIME now{};
                GetLocalTime(&now);
                return now;
            },
            [] { return ReadSetting(Setting::Shadow) != 0; },
            [] {
                return std::pair{static_cast<COLORREF>(ReadSetting(Setting::ColorLC)),
                                 static_cast<COLORREF>(ReadSetting(Setting::ColorSubst))};
            },
            // A switch: on only when 1.
            [] { return ReadStoredSetting(Setting::Hour24) == 1; }};
}
