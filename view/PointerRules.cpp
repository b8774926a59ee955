/*
 * Stateless rules for pointer and key input: callers pass in the state of each event, and only a
 * drag writes anything, to the caller's camera and last point.
 */
#include "view/PointerRules.h"

bool ViewTakesPointer(const PointerKeys& keys)
{
    return keys.rightButton || keys.middleButton || keys.control || keys.shift;
}

bool ApplyPointerMove(Camera& camera, ClientPoint& last, ClientPoint point, bool leftButton, bool control, bool shift)
{
    if (!leftButton || (!control && !shift))
        return false;
    const int dx = point.x - last.x;
    const int dy = point.y - last.y;
    // The next move is measured from here, so the steps of a drag add up.
    last = point;
    if (control) {
        camera.yaw += static_cast<float>(dx);
        camera.pitch += static_cast<float>(dy);
    } else {
        camera.shiftX += static_cast<float>(dx * 0.05);
        camera.shiftY -= static_cast<float>(dy * 0.05);
    }
    return true;
}

KeyMenu MenuOfKey(MenuKey key, bool shift, bool otherModifiers)
{
    // Another modifier cancels Shift: Ctrl+Shift+Menu gives File, Ctrl+Shift+F10 nothing.
    const bool shiftAlone = shift && !otherModifiers;
    switch (key) {
    case MenuKey::Menu:
        return shiftAlone ? KeyMenu::Extended : KeyMenu::File;
    case MenuKey::F10:
        return shiftAlone ? KeyMenu::File : KeyMenu::None;
    case MenuKey::Other:
        break;
    }
    return KeyMenu::None;
}
