// For comparison: the same bare clear-and-present through QOpenGLWidget,
// which renders into a framebuffer object and composes it again each frame.
#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QTimer>

namespace {

class Bare : public QOpenGLWidget, protected QOpenGLFunctions {
protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Bare widget;
    widget.resize(600, 300);
    widget.setWindowTitle("bare-gl-widget");
    widget.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &widget, qOverload<>(&QWidget::update));
    timer.start(250);
    return app.exec();
}
