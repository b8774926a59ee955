// Draws the program's icons from the glyph tables, for the hicolor theme:
//   quorvande_icons DIR  ->  DIR/quorvande-SIZE.png for each size, and
//                            DIR/quorvande.svg, and for the Windows
//                            program DIR/quorvande.ico (48 x 48, 24-bit)
//                            and DIR/quorvande-small.ico (32 and 16, 16
//                            colours), and for its installer, shortcut
//                            and uninstall entry DIR/quorvande-setup.ico
//                            (16 to 256, 32-bit with alpha)
// The results are kept in the tree (app/icons), so that building, and
// cross-building, never runs a program of the build; the update-icons
// target writes them again, and a test checks that they are current.
#include "app/linux/IcoFile.h"
#include "app/linux/IconArt.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool WriteFile(const QString& name, const QByteArray& data)
{
    QFile file(name);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
        return true;
    std::fprintf(stderr, "quorvande_icons: cannot write %s\n", qPrintable(name));
    return false;
}

} // namespace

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
    const std::string svg = ClockIconSvg();
    const QImage large[] = {DrawClockIcon(48)};
    const QImage small[] = {DrawClockIcon(32), DrawClockIcon(16)};
    const QImage setup[] = {DrawClockIcon(16), DrawClockIcon(24),  DrawClockIcon(32), DrawClockIcon(48),
                            DrawClockIcon(64), DrawClockIcon(128), DrawClockIcon(256)};
    if (!WriteFile(dir + "/quorvande.svg", QByteArray(svg.data(), static_cast<qsizetype>(svg.size()))) ||
        !WriteFile(dir + "/quorvande.ico", IcoFile(large, 24)) ||
        !WriteFile(dir + "/quorvande-small.ico", IcoFile(small, 4)) ||
        !WriteFile(dir + "/quorvande-setup.ico", IcoFile(setup, 32)))
        return 1;
    return 0;
}
