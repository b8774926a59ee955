#pragma once
// The preferences dialog's texts and layout in dialog units (x, y, width,
// height), in tab order: one source for both platforms. Plain defines, for
// the Windows resource compiler too. UTF-8.

#define PREFDLG_CAPTION "環境設定"
#define PREFDLG_SIZE 186, 103
#define PREFDLG_OK "OK"
#define PREFDLG_OK_RECT 128, 7, 50, 14
#define PREFDLG_CANCEL "キャンセル"
#define PREFDLG_CANCEL_RECT 128, 24, 50, 14
#define PREFDLG_SEGMENT "セグメントカラー"
#define PREFDLG_SEGMENT_RECT 39, 10, 50, 14
#define PREFDLG_BOARD "基板カラー"
#define PREFDLG_BOARD_RECT 39, 30, 50, 14
#define PREFDLG_SHADOW "シャドウ付き"
#define PREFDLG_SHADOW_RECT 18, 52, 100, 10
#define PREFDLG_TASKBAR "ツールバーボタンを表示*"
#define PREFDLG_TASKBAR_RECT 18, 65, 100, 10
#define PREFDLG_SEGMENT_SWATCH_RECT 18, 10, 16, 14
#define PREFDLG_BOARD_SWATCH_RECT 18, 30, 16, 14
#define PREFDLG_NOTE "*アプリケーション再起動後に有効となります"
#define PREFDLG_NOTE_RECT 42, 84, 135, 12
