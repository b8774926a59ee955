#pragma once

#include "face/FaceView.h"
#include "platform/LocalTime.h"

#include <GL/gl.h>

// One element of the clock face. It knows where it sits (face units) and,
// given the local time, which glyph list to call there. Immutable.
class CSegmentMgr {
public:
    CSegmentMgr(float x, float y, int type, const CFaceView* view) : m_fX(x), m_fY(y), m_nType(type), m_pView(view) {}
    virtual ~CSegmentMgr() = default;
    CSegmentMgr(const CSegmentMgr&) = delete;
    CSegmentMgr& operator=(const CSegmentMgr&) = delete;

    // Draws the current glyph at the current modelview matrix and leaves the
    // matrix as it found it; a null time draws nothing (the floor ignores it).
    virtual void Draw(const SYSTEMTIME* pTime) const = 0;

    // Draws the element's flat translucent shadow onto the floor board's
    // plane, one unit behind the element; expects depth test and lighting
    // on and blending off, and leaves them so (clearing the depth buffer).
    void DrawShadow(const SYSTEMTIME* pTime) const;

    int Type() const { return m_nType; }
    const CFaceView* View() const { return m_pView; }

protected:
    // Calls one glyph list with the glyph origin moved to the element's place.
    void PlaceList(GLuint id) const;

private:
    const float m_fX;
    const float m_fY;
    const int m_nType;
    const CFaceView* const m_pView; // null for the floor board
};
