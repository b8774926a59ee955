; The Windows installer: for the signed-in user alone, without administrator
; rights, into %LOCALAPPDATA%\Programs\QUORVANDE, with a Start-menu shortcut,
; an Apps & features entry and, if chosen, a start at sign-in.
;   makensis -DVERSION=1.1.0 -DEXE=QUORVANDE.exe -DICON=quorvande-setup.ico
;            -DOUTFILE=QUORVANDE-1.1.0-setup.exe installer.nsi
; Silently: QUORVANDE-1.1.0-setup.exe /S [/AUTOSTART] [/D=folder]
; The settings (HKCU\Software\uTorvel) are the user's: an upgrade and the
; uninstaller leave them.

!ifndef VERSION | EXE | ICON | OUTFILE
  !error "VERSION, EXE, ICON and OUTFILE are needed"
!endif

Unicode true
; 64-bit stubs: the program is 64-bit, and so is every Windows it runs on.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define PRODUCT "QUORVANDE"
!define PUBLISHER "uTorvel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define FRAME_CLASS "QUORVANDE.Frame"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An upgrade goes where the installed version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PRODUCT}.exe"
!define MUI_CUSTOMFUNCTION_GUIINIT WidenButtons

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English where the user's language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString ProgramSection ${LANG_ENGLISH} "${PRODUCT}"
LangString ProgramSection ${LANG_JAPANESE} "${PRODUCT}"
LangString AutoStartSection ${LANG_ENGLISH} "Start when I sign in"
LangString AutoStartSection ${LANG_JAPANESE} "サインイン時に起動する"
LangString StillRunning ${LANG_ENGLISH} "${PRODUCT} is still running and could not be closed. Close it and try again."
LangString StillRunning ${LANG_JAPANESE} "${PRODUCT} が実行中で、終了できませんでした。終了してからもう一度お試しください。"

Var ClosedClock

; Asks a running clock to close (it saves its place as it does on Exit) and
; removes its file, which the system keeps while the program runs; gives up
; after ten seconds with a message, or silently with exit code 2.
!macro CloseClock un
  Function ${un}CloseClock
    StrCpy $ClosedClock 0
    StrCpy $1 0
    ${Do}
      FindWindow $0 "${FRAME_CLASS}"
      ${If} $0 = 0
        Delete "$INSTDIR\${PRODUCT}.exe"
        ${IfNot} ${FileExists} "$INSTDIR\${PRODUCT}.exe"
          Return
        ${EndIf}
      ${Else}
        StrCpy $ClosedClock 1
        ; Posted: a clock that does not answer must not hold the wait.
        System::Call "user32::PostMessageW(p r0, i ${WM_CLOSE}, p 0, p 0)"
      ${EndIf}
      Sleep 200
      IntOp $1 $1 + 1
    ${LoopUntil} $1 >= 50
    MessageBox MB_ICONSTOP "$(StillRunning)" /SD IDOK
    SetErrorLevel 2
    Quit
  FunctionEnd
!macroend
!insertmacro CloseClock ""
!insertmacro CloseClock "un."

Section "$(ProgramSection)" SecProgram
  SectionIn RO
  Call CloseClock
  SetOutPath "$INSTDIR"
  File "/oname=${PRODUCT}.exe" "${EXE}"
  File "/oname=${PRODUCT}.ico" "${ICON}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe" "" "$INSTDIR\${PRODUCT}.ico" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.ico"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(AutoStartSection)" SecAutoStart
  WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\${PRODUCT}.exe"'
SectionEnd

; A start at sign-in not chosen goes. A clock the installer closed runs
; again, from its new version: silently here, otherwise from the finish
; page's "Run" box.
Section "-Finish"
  ${IfNot} ${SectionIsSelected} ${SecAutoStart}
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  ${EndIf}
  ${If} $ClosedClock = 1
  ${AndIf} ${Silent}
    Exec '"$INSTDIR\${PRODUCT}.exe"'
  ${EndIf}
SectionEnd

; Japanese button texts (インストール(&I)) are wider than the buttons of the
; installer's window: Back and Next grow by 24 dialog units to the left,
; where the window has room.
!define BUTTON_GROWTH 24
!macro MoveButton id left grow
  GetDlgItem $0 $HWNDPARENT ${id}
  System::Call '*(i, i, i, i) p .r1'
  System::Call 'user32::GetWindowRect(p r0, p r1)'
  System::Call 'user32::MapWindowPoints(p 0, p $HWNDPARENT, p r1, i 2)'
  System::Call '*$1(i .r2, i .r3, i .r4, i .r5)'
  System::Free $1
  IntOp $4 $4 - $2
  IntOp $4 $4 + ${grow}
  IntOp $2 $2 - ${left}
  IntOp $5 $5 - $3
  ; SWP_NOZORDER | SWP_NOACTIVATE
  System::Call 'user32::SetWindowPos(p r0, p 0, i r2, i r3, i r4, i r5, i 0x14)'
!macroend
Function WidenButtons
  System::Call '*(i 0, i 0, i ${BUTTON_GROWTH}, i 0) p .r1'
  System::Call 'user32::MapDialogRect(p $HWNDPARENT, p r1)'
  System::Call '*$1(i, i, i .r6, i)'
  System::Free $1
  IntOp $7 $6 * 2
  !insertmacro MoveButton 1 $6 $6
  !insertmacro MoveButton 3 $7 $6
FunctionEnd

; Start at sign-in is chosen by /AUTOSTART, or kept from the installed
; version.
Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AUTOSTART" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecAutoStart}
  ${EndIf}
  ReadRegStr $1 HKCU "${RUN_KEY}" "${PRODUCT}"
  ${If} $1 != ""
    !insertmacro SelectSection ${SecAutoStart}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.CloseClock
  Delete "$INSTDIR\${PRODUCT}.ico"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
SectionEnd
