// The floor for the clock's idle cost: a bare native GL window that only
// clears and presents, four times a second, at the clock's default size.
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTimer>
#include <QWindow>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QWindow window;
    window.setSurfaceType(QSurface::OpenGLSurface);
    window.resize(600, 300);
    window.setTitle("bare-gl-window");
    window.create();
    QOpenGLContext context;
    context.create();
    context.makeCurrent(&window);
    window.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!window.isExposed())
            return;
        context.functions()->glClearColor(0, 0, 0, 1);
        context.functions()->glClear(GL_COLOR_BUFFER_BIT);
        context.functions()->glFinish();
        context.swapBuffers(&window);
    });
    timer.start(250);
    return app.exec();
}
