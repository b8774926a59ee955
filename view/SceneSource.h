#pragma once

#include "platform/ColorRef.h"
#include "platform/LocalTime.h"

#include <functional>
#include <utility>

// Where the scene takes what it shows besides its camera: the time, the
// shadow switch, the colours (segments, board) and the hours (24-hour when
// `hour24` says so; 12-hour when it is not given). The program's are the
// local time and the stored settings; a test gives its own.
struct SceneSource {
    std::function<SYSTEMTIME()> time;
    std::function<bool()> shadow;
    std::function<std::pair<COLORREF, COLORREF>()> colors;
    std::function<bool()> hour24 = {};

    static SceneSource Stored();
};
