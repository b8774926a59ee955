// Draws the program's icons from the glyph tables, for the hicolor theme:
//   quorvande_icons DIR  ->  DIR/quorvande-SIZE.png for each size, and
//                            DIR/quorvande.svg
// The results are kept in the tree (app/icons), so that building, and
// cross-building, never runs a program of the build; the update-icons
// target writes them again, and a test checks that they are current.
#include "app/linux/IconArt.h"

#include <QFile>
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
    const QString dir = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral("%1/quorvande-%2.png").arg(dir).arg(size);
        if (!DrawClockIcon(size).save(file)) {
            std::fprintf(stderr, "quorvande_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    QFile svg(dir + "/quorvande.svg");
    const std::string text = ClockIconSvg();
    if (!svg.open(QIODevice::WriteOnly) || svg.write(text.data(), static_cast<qint64>(text.size())) < 0) {
        std::fprintf(stderr, "quorvande_icons: cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    return 0;
}
