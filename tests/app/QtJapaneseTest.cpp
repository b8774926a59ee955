// Qt's own texts in Japanese, as the program loads them: the colour
// chooser's buttons and labels.
#include "app/linux/QtJapanese.h"
#include "settings/linux/ColorChooser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(QtJapanese, TheColourChooserSpeaksJapanese)
{
    // Has to come before the chooser opens, because the dialog's widgets take their translated
    // texts as they are built.
    ASSERT_TRUE(UseJapaneseQtTexts(*qApp)) << "Qt's Japanese translations are not installed";
    QStringList buttons, labels;
    QString title;
    QTimer look; // reads the chooser once it is up, then closes it
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        title = dialog->windowTitle();
        for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            buttons << b->text();
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            labels << l->text();
        dialog->reject();
    });
    // Started before Choose, which blocks while the dialog is up: the timer fires inside the
    // dialog's own event loop, copies the texts while the widgets exist and rejects the dialog.
    // That lets Choose return, without a colour.
    look.start(0);
    CQtColorChooser chooser;
    EXPECT_FALSE(chooser.Choose(nullptr, RGB(50, 64, 50)).has_value());
    EXPECT_EQ(title, QStringLiteral("色を選択"));
    EXPECT_TRUE(buttons.contains(QStringLiteral("キャンセル"))) << buttons.join('|').toStdString();
    // Joined, the labels are searched for a part of a text; contains on the list itself would need
    // a whole label to match.
    EXPECT_TRUE(labels.join('|').contains(QStringLiteral("基本カラー"))) << labels.join('|').toStdString();
    EXPECT_FALSE(labels.join('|').contains(QStringLiteral("Basic colors")));
}

} // namespace
