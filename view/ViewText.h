#pragma once
// The view's failure texts when OpenGL cannot be set up, as both platforms
// show them (the system's own names of the failed steps).
#define GL_CHOOSE_FAILED "ChoosePixelFormat failed"
#define GL_SET_FAILED "SetPixelFormat failed"
