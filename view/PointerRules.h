#pragma once

#include "view/Camera.h"

// The view's pointer rules, pure: who takes a press, and how a drag turns
// or shifts the clock.

struct PointerKeys {
    bool rightButton;
    bool middleButton;
    bool control;
    bool shift;
};

// The view takes the pointer only while the right or middle button, Ctrl or
// Shift is down; otherwise a point of its client area is transparent and
// the press goes on to the main window (which moves or sizes itself).
bool ViewTakesPointer(const PointerKeys& keys);

struct ClientPoint {
    int x, y;
    bool operator==(const ClientPoint&) const = default;
};

// One pointer move over the view. With the left button and Ctrl the clock
// turns a degree per pixel (x to yaw, y to pitch); with Shift instead it
// shifts 0.05 world units per pixel (screen y points down, so y is
// inverted); Ctrl wins when both are held. Without the left button, or
// with neither key, nothing changes, `last` included. Returns whether the
// camera changed and a frame is due. No limits here: drawing applies them.
bool ApplyPointerMove(Camera& camera, ClientPoint& last, ClientPoint point, bool leftButton, bool control, bool shift);

// The keys that open the clock's menu from the keyboard, and which menu:
// Shift+F10 the File pop-up, the Menu key too, and with Shift held (alone)
// the extended menu, as a right-click with Shift held does.
enum class MenuKey { Other, Menu, F10 };
enum class KeyMenu { None, File, Extended };
KeyMenu MenuOfKey(MenuKey key, bool shift, bool otherModifiers);
