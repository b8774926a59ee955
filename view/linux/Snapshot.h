#pragma once

#include "view/Camera.h"

#include <string>

// One frame of the clock rendered without any display server, through the
// same scene code as the window, written as an opaque RGB PNG.
struct SnapshotRequest {
    std::string file; // as the system names it
    int width = 600;  // the default window's client area
    int height = 300;
    Camera camera;
    bool date = false; // the date, as a tap shows it, instead of the time
};

// Renders at the local time (frozen or running) with the stored colours and
// shadow switch. The file is written completely or not at all: an existing
// file of that name stays as it was when the image cannot be written, and
// anything there that is not a regular file is never replaced. On failure
// returns false with a one-line reason.
bool RenderSnapshot(const SnapshotRequest& request, std::string* error);
