// A run of the program's colour chooser in a process of its own, to see
// what a restart keeps:
//   chooser_probe add   picks a colour after adding red as custom colour 2
//   chooser_probe show  prints custom colour 2 as a fresh process sees it
#include "settings/linux/ColorChooser.h"

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CQtColorChooser chooser;
    if (argc == 2 && std::strcmp(argv[1], "add") == 0) {
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                std::exit(3);
            QColorDialog::setCustomColor(2, Qt::red); // what the dialog's "Add" does
            dialog->accept();
        });
        answer.start(100);
        return chooser.Choose(nullptr, 3293234) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "show") == 0) {
        std::printf("%s\n", qPrintable(QColorDialog::customColor(2).name()));
        return 0;
    }
    return 2;
}
