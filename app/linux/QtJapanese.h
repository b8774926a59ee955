#pragma once

class QCoreApplication;

// Every text of the program is Japanese, Qt's own too (the colour chooser's
// buttons and labels, the message boxes): loads Qt's Japanese translations
// (package qt6-translations-l10n) into the application. False when they
// are not installed; Qt's texts then stay English.
bool UseJapaneseQtTexts(QCoreApplication& app);

// Qt's own settings (the colour chooser's custom colours) are not kept:
// the program writes no file but its settings and the snapshot asked for.
void KeepNoQtSettings();
