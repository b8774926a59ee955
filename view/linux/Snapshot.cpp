/*
 * Draws one frame of the clock in an off-screen context and stores it as a PNG, returning false
 * with a reason in *error when the context, the encoding or the file write fails.
 */
#include "view/linux/Snapshot.h"

#include "platform/linux/HeadlessContext.h"
#include "platform/MessageText.h"
#include "platform/linux/SafeFile.h"
#include "view/ClockScene.h"

#include <QBuffer>
#include <QImage>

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
    scene.SetCamera(request.camera);
    scene.ShowDate(request.date);
    scene.RenderScene();

    // QImage does not copy these bytes, so rgb must outlive image; rows are packed, 600 pixels
    // taking 1800 bytes.
    const std::vector<std::uint8_t> rgb = context.ReadRgb();
    // Opaque RGB: what the user sees of an opaque window (the clear alpha
    // and the blended shadows must not make it look premultiplied).
    const QImage image(rgb.data(), request.width, request.height, request.width * 3, QImage::Format_RGB888);
    // Encoded in memory first: a failed encoding stops before ReplaceFile, with reason still
    // holding its preset text.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    std::string reason = "cannot encode the image";
    if (!image.save(&buffer, "PNG") ||
        !ReplaceFile(request.file, std::string_view(png.constData(), static_cast<std::size_t>(png.size())), &reason)) {
        *error = "cannot write " + Quoted(request.file) + ": " + reason;
        return false;
    }
    return true;
}
