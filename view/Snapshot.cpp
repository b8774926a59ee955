#include "view/Snapshot.h"

#include "platform/HeadlessContext.h"
#include "view/ClockScene.h"

#include <QImage>
#include <QSaveFile>

bool RenderSnapshot(const SnapshotRequest& request, std::string* error)
{
    CHeadlessContext context;
    if (!context.Create(request.width, request.height, error)) {
        *error = "cannot render: " + *error;
        return false;
    }
    CClockScene scene;
    scene.InitGL(request.width, request.height);
    scene.OnSize(request.width, request.height);
    scene.m_fRotY = request.yaw;
    scene.m_fRotX = request.pitch;
    scene.m_fTransX = request.shiftX;
    scene.m_fTransY = request.shiftY;
    scene.RenderScene();

    const std::vector<std::uint8_t> rgb = context.ReadRgb();
    // Opaque RGB: what the user sees of an opaque window (the clear alpha
    // and the blended shadows must not make it look premultiplied).
    const QImage image(rgb.data(), request.width, request.height, request.width * 3, QImage::Format_RGB888);
    QSaveFile out(request.file);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
        *error = "cannot write " + request.file.toStdString() + ": " + out.errorString().toStdString();
        return false;
    }
    return true;
}
