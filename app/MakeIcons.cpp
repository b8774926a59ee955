// Build step: writes the program's icons as PNG files for installation.
//   quorvande_icons DIR   ->  DIR/quorvande-48.png, -32.png, -16.png
#include "app/IconArt.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: quorvande_icons DIR\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int size : {48, 32, 16}) {
        const QString file = QStringLiteral("%1/quorvande-%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!DrawClockIcon(size).save(file)) {
            std::fprintf(stderr, "quorvande_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
