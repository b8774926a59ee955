#pragma once
// The store's own texts, in the program's language; plain defines, like
// the dialogs' texts.

// A failed save of the settings, before the store's name and the reason
// on a line each (the preferences dialog's, and the window's on Windows).
#define SETTINGS_SAVE_FAILED "設定を保存できませんでした。"
