#include "face/SegmentMgr.h"

#include "face/ShadowProjection.h"

void CSegmentMgr::PlaceList(GLuint id) const
{
    // The push and pop also drop the translation the colon and bar lists leave.
    glPushMatrix();
    glTranslatef(m_fX, m_fY, 0.0f);
    glCallList(id);
    glPopMatrix();
}

void CSegmentMgr::DrawShadow(const SYSTEMTIME* pTime) const
{
    if (m_pView == nullptr)
        return;
    UpdateShadowPlane();
    const std::array<float, 4> light = m_pView->GetLightPos();
    float matrix[16];
    MakeShadowMatrix(light, matrix);

    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glPushMatrix();
    const std::array<float, 4> color = ColorToRgba(m_pView->GetSegmentColor(), 0.75f);
    glColor4f(color[0], color[1], color[2], color[3]);
    glMultMatrixf(matrix);
    // Tilt and stretch so the projected glyph lies a little larger than the
    // element itself, flat on the board.
    glRotatef(45.0f, 1.0f, 0.0f, 0.0f);
    glScalef(1.05f, 1.5f, 1.0f);
    Draw(pTime);
    glPopMatrix();

    if (depthTest) {
        // The shadow must not hide the element drawn over it afterwards.
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
    }
    if (lighting)
        glEnable(GL_LIGHTING);
    if (!blend)
        glDisable(GL_BLEND);
}
