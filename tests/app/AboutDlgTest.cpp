// The About box on its own: what it shows and how it closes.
#include "app/linux/AboutDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The non-empty label texts in sorted order, so a comparison does not depend on the order in which
// the dialog creates its labels. A label that carries just a picture has no text and drops out.
QStringList Texts(const QDialog& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    texts.sort();
    return texts;
}

TEST(AboutBox, ShowsTheIconTheVersionAndTheRights)
{
    CAboutDlg dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("バージョン情報 QUORVANDE"));
    EXPECT_EQ(Texts(dialog), (QStringList{"Copyright (C) 2026 uTorvel", "QUORVANDE Version 1.1.0"}));
    int icons = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        const QPixmap picture = label->pixmap();
        // A text label gives a null pixmap, so what gets counted is the labels with a picture.
        if (picture.isNull())
            continue;
        ++icons;
        EXPECT_EQ(picture.size(), QSize(48, 48));
        // The middle pixel of the 48 by 48 picture must not be fully transparent; a blank pixmap
        // of the right size would pass the size check alone.
        EXPECT_GT(picture.toImage().pixelColor(24, 24).alpha(), 0) << "an icon, not a blank";
    }
    EXPECT_EQ(icons, 1);
    // Nothing overlaps: the texts right of the icon, OK right of the texts.
    const auto buttons = dialog.findChildren<QPushButton*>();
    // Stops the test here, since front() on an empty list is undefined.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text(), "OK");
    EXPECT_TRUE(buttons.front()->isDefault());
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_LT(label->geometry().right(), buttons.front()->geometry().left()) << label->text().toStdString();
}

TEST(AboutBox, ClosesWithOkEnterOrEscape)
{
    struct Way {
        const char* what;
        std::function<void(CAboutDlg&)> close;
    };
    // Both keys go to the dialog, not to the button: Enter has to reach OK through its being the
    // default button, Escape through the dialog's own handling.
    const Way ways[] = {
        {"OK", [](CAboutDlg& d) { QTest::mouseClick(d.findChild<QPushButton*>(), Qt::LeftButton); }},
        {"Enter", [](CAboutDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }},
        {"Escape", [](CAboutDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const Way& way : ways) {
        // A new dialog for each way, so that one already closed cannot make the next way pass.
        CAboutDlg dialog(nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        way.close(dialog);
        EXPECT_FALSE(dialog.isVisible()) << way.what;
    }
}

} // namespace
