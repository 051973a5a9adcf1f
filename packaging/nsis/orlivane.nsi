; Setup for Orlivane: puts orlivane.scr where Windows lists screen savers,
; writes the installer's key the saver checks at start-up, and registers an
; uninstaller in the system's list of installed programs.
;
; Built by packaging/nsis/installer.cmake with
;   makensis -DVERSION=2.02 -DSCR32=<32-bit scr> -DSCR64=<64-bit scr>
;            -DOUTFILE=<setup exe> -DHOME_PAGE=<address> orlivane.nsi
; The setup program itself is a 32-bit program, so on 64-bit Windows it
; turns the file-system redirection and the registry view by hand.

Unicode true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"
!include "WinVer.nsh"

!ifndef VERSION | SCR32 | SCR64 | OUTFILE | HOME_PAGE
  !error "pass VERSION, SCR32, SCR64, OUTFILE and HOME_PAGE with -D"
!endif

!define PRODUCT "Orlivane"
!define MAKER "Corvanta"
; The installer's key: the saver refuses to start without its "Install path".
!define INSTALL_KEY "Software\${MAKER}\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define SCR_NAME "orlivane.scr"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; The screen savers go into the system folders and the key into HKLM.
RequestExecutionLevel admin
; Nothing to choose: the saver must sit in the system folder, and the folder
; under Program Files only holds the uninstaller.
InstallDir "$PROGRAMFILES\${PRODUCT}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "2.2.0.0"
VIFileVersion "2.2.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${MAKER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 ${MAKER}"

!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "This installs the ${PRODUCT} ${VERSION} analog-clock screen saver.$\r$\n$\r$\nIt is copied into the Windows system folder, where the screen-saver settings list it, and can be removed again under the installed programs.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
; Both options run only when the finish page is shown, so a silent
; install never changes the current screen saver.
!define MUI_FINISHPAGE_TEXT "${PRODUCT} is installed. It can now be chosen in the screen-saver settings."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Make ${PRODUCT} the current screen saver"
!define MUI_FINISHPAGE_RUN_FUNCTION MakeCurrentSaver
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the screen-saver settings"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION OpenSaverSettings
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${PRODUCT} will be removed from this computer.$\r$\nYour own settings (markers colour, second hand, text line, font) stay in your user profile, so that a new installation keeps them."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Var savers  ; the saver paths written, for the size shown in the programs list

Function .onInit
  ${If} ${RunningX64}
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ${EndIf}
FunctionEnd

; Stops the setup with a message (and exit code 2 when silent) instead of
; leaving a saver behind that refuses to start.
!macro StopOnError text
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "${text}" /SD IDOK
    Abort "${text}"
  ${EndIf}
!macroend

Section "${PRODUCT}" SecSaver
  SetOverwrite on
  ClearErrors
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  !insertmacro StopOnError "Could not write the uninstaller into $INSTDIR."

  ${If} ${RunningX64}
    ; Each build goes where programs of its kind look: the 64-bit one into
    ; the real System32, the 32-bit one into SysWOW64 (which 32-bit
    ; programs see as System32).
    ${DisableX64FSRedirection}
    SetOutPath "$WINDIR\System32"
    File "/oname=${SCR_NAME}" "${SCR64}"
    ${EnableX64FSRedirection}
    !insertmacro StopOnError "Could not copy ${SCR_NAME} into $WINDIR\System32."
    SetOutPath "$WINDIR\SysWOW64"
    File "/oname=${SCR_NAME}" "${SCR32}"
    !insertmacro StopOnError "Could not copy ${SCR_NAME} into $WINDIR\SysWOW64."

    ; Each .scr reads the registry view of its own kind, so each gets the
    ; key in its view, naming the folder its own copy lies in.
    SetRegView 64
    WriteRegStr HKLM "${INSTALL_KEY}" "Install path" "$WINDIR\System32"
    SetRegView 32
    WriteRegStr HKLM "${INSTALL_KEY}" "Install path" "$WINDIR\SysWOW64"
    !insertmacro StopOnError "Could not write the installer's key HKLM\${INSTALL_KEY}."
    ; The programs list is read from the native view.
    SetRegView 64
    StrCpy $savers "$WINDIR\System32\${SCR_NAME}"
  ${Else}
    SetOutPath "$SYSDIR"
    File "/oname=${SCR_NAME}" "${SCR32}"
    !insertmacro StopOnError "Could not copy ${SCR_NAME} into $SYSDIR."
    WriteRegStr HKLM "${INSTALL_KEY}" "Install path" "$SYSDIR"
    !insertmacro StopOnError "Could not write the installer's key HKLM\${INSTALL_KEY}."
    StrCpy $savers "$SYSDIR\${SCR_NAME}"
  ${EndIf}
  SetOutPath "$INSTDIR"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${HOME_PAGE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$savers,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SecSaver} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  !insertmacro StopOnError "Could not register ${PRODUCT} in the list of installed programs."
SectionEnd

; The saver Windows starts is named by SCRNSAVE.EXE of the current user;
; the 64-bit copy on 64-bit Windows, since the system that starts it is
; 64-bit. Broadcasting the change makes a running desktop take it at once.
Function MakeCurrentSaver
  ${If} ${RunningX64}
    WriteRegStr HKCU "Control Panel\Desktop" "SCRNSAVE.EXE" "$WINDIR\System32\${SCR_NAME}"
  ${Else}
    WriteRegStr HKCU "Control Panel\Desktop" "SCRNSAVE.EXE" "$SYSDIR\${SCR_NAME}"
  ${EndIf}
  WriteRegStr HKCU "Control Panel\Desktop" "ScreenSaveActive" "1"
  ; SPI_SETSCREENSAVEACTIVE (17), on, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE
  System::Call 'user32::SystemParametersInfoW(i 17, i 1, p 0, i 3)'
FunctionEnd

Function OpenSaverSettings
  ; The 32-bit control.exe cannot open the 64-bit display settings.
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  ${If} ${AtLeastWinVista}
    Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
  ${Else}
    Exec '"$SYSDIR\control.exe" desk.cpl,,1'
  ${EndIf}
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
FunctionEnd

; Forgets the current screen saver when it is a copy being removed, so that
; the settings show none instead of a file that is gone.
!macro un.ForgetSaverAt path
  ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${If} $0 == "${path}"  ; StrCmp is not case-sensitive, as file names are not
    DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${EndIf}
!macroend

Section "Uninstall"
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    Delete "$WINDIR\System32\${SCR_NAME}"
    ${EnableX64FSRedirection}
    Delete "$WINDIR\SysWOW64\${SCR_NAME}"
    !insertmacro un.ForgetSaverAt "$WINDIR\System32\${SCR_NAME}"
    !insertmacro un.ForgetSaverAt "$WINDIR\SysWOW64\${SCR_NAME}"
    SetRegView 32
    DeleteRegKey HKLM "${INSTALL_KEY}"
    DeleteRegKey /ifempty HKLM "Software\${MAKER}"
    SetRegView 64
  ${Else}
    Delete "$SYSDIR\${SCR_NAME}"
    !insertmacro un.ForgetSaverAt "$SYSDIR\${SCR_NAME}"
  ${EndIf}
  DeleteRegKey HKLM "${INSTALL_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${MAKER}"

  ; HKCU\${INSTALL_KEY} holds the user's own settings and stays.
  DetailPrint "Your settings stay in HKEY_CURRENT_USER\${INSTALL_KEY}; a new installation uses them again."

  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
