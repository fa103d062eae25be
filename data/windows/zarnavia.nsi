; SPDX-FileCopyrightText: 2026 Zarnavia developers
; SPDX-License-Identifier: GPL-3.0-or-later
; The installer for 64-bit Windows 10 and 11: for all users, into Program Files, with a Start-menu entry and
; an entry in Apps & features; in Russian, in English where Windows speaks another language. /S installs
; and uninstalls silently. tools/windows-package.sh gives VERSION, STAGE (the portable folder, which is
; installed as it is), FILES (the uninstaller's list of it), LICENCE (the text shown), ICON, SOURCE_URL
; and OUTFILE; SIGN, when given, is the command that signs the file named last on its line.
;
; A later install goes into the folder of the first and replaces it whole. Neither the installer nor the
; uninstaller changes anything while the game is open. Their statuses: 0 done; 1 cancelled by the user;
; 2 the game is open, nothing changed; 3 not done for another reason (an older Windows, or an earlier
; install that could not be removed).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
ManifestSupportedOS Win10

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include x64.nsh

!define NAME "Зарнавия"
!define PUBLISHER "Zarnavia developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarnavia"
; The mutexes the game holds while it is open (app/windows/windowsdesktop.cpp), in its session and for the
; machine, so that an installer run in another session sees it too.
!define GAME_MUTEX "io.github.zarnavia.Zarnavia"
!define STATUS_CANCELLED 1
!define STATUS_GAME_OPEN 2
!define STATUS_FAILED 3

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Zarnavia"
; The folder of an earlier install, as its Apps & features entry says; /D= still wins over it.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 ProductName "${NAME}"
VIAddVersionKey /LANG=0 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=0 FileDescription "${NAME} ${VERSION} setup"
VIAddVersionKey /LANG=0 FileVersion "${VERSION}"
VIAddVersionKey /LANG=0 LegalCopyright "© 2026 ${PUBLISHER}. GPL-3.0-or-later"

!ifdef SIGN
    ; The uninstaller is signed before it is packed into the installer, and the installer once it is made.
    !uninstfinalize '${SIGN} "%1"'
    !finalize '${SIGN} "%1"'
!endif

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\zarnavia.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for every Windows whose language is not listed.
!insertmacro MUI_LANGUAGE "English"

; MUI's Russian sentences put the name where Russian declines it: given here with the name declined, the
; rest as MUI words them.
!define NAME_GENITIVE "Зарнавии"
!define NAME_ACCUSATIVE "Зарнавию"
!define MUI_TEXT_WELCOME_INFO_TITLE "Вас приветствует мастер установки ${NAME_GENITIVE}"
!define MUI_TEXT_WELCOME_INFO_TEXT "Эта программа установит ${NAME_ACCUSATIVE} на ваш компьютер.$\r$\n$\r$\nПеред началом установки рекомендуется закрыть все работающие приложения. Это позволит программе установки обновить системные файлы без перезагрузки компьютера.$\r$\n$\r$\n$_CLICK"
!define MUI_TEXT_LICENSE_SUBTITLE "Перед установкой ${NAME_GENITIVE} ознакомьтесь с лицензионным соглашением."
!define MUI_TEXT_DIRECTORY_SUBTITLE "Выберите папку для установки ${NAME_GENITIVE}."
!define MUI_TEXT_INSTALLING_SUBTITLE "Подождите, идет копирование файлов ${NAME_GENITIVE}..."
!define MUI_TEXT_FINISH_INFO_TITLE "Завершение работы мастера установки ${NAME_GENITIVE}"
!define MUI_TEXT_FINISH_INFO_TEXT "Установка ${NAME_GENITIVE} выполнена.$\r$\n$\r$\nНажмите кнопку $\"Готово$\" для выхода из программы установки."
!define MUI_TEXT_FINISH_INFO_REBOOT "Для завершения установки ${NAME_GENITIVE} необходимо перезагрузить компьютер. Хотите сделать это сейчас?"
!define MUI_TEXT_FINISH_RUN "&Запустить ${NAME_ACCUSATIVE}"
!define MUI_TEXT_ABORTWARNING "Вы действительно хотите отменить установку ${NAME_GENITIVE}?"
!define MUI_UNTEXT_CONFIRM_TITLE "Удаление ${NAME_GENITIVE}"
!define MUI_UNTEXT_CONFIRM_SUBTITLE "Удаление ${NAME_GENITIVE} из компьютера."
!define MUI_UNTEXT_UNINSTALLING_SUBTITLE "Подождите, идет удаление файлов ${NAME_GENITIVE}..."
!insertmacro MUI_LANGUAGE "Russian"
; And NSIS's own sentences on the same pages: the window's caption and the folder page.
LangString ^SetupCaption ${LANG_RUSSIAN} "Установка ${NAME_GENITIVE}"
LangString ^UninstallCaption ${LANG_RUSSIAN} "Удаление ${NAME_GENITIVE}"
LangString ^DirText ${LANG_RUSSIAN} "Программа установит ${NAME_ACCUSATIVE} в указанную папку. Чтобы установить приложение в другую папку, нажмите кнопку $\"Обзор$\" и укажите ее. $_CLICK"
LangString ^DirBrowseText ${LANG_RUSSIAN} "Укажите папку для установки ${NAME_GENITIVE}:"

LangString NeedsWindows10 ${LANG_ENGLISH} "${NAME} needs 64-bit Windows 10 or 11."
LangString NeedsWindows10 ${LANG_RUSSIAN} "Для игры «${NAME}» нужна 64-разрядная Windows 10 или 11."
LangString GameOpen ${LANG_ENGLISH} "${NAME} is open. Close the game, then choose Retry. Cancel ends the setup, which has changed nothing."
LangString GameOpen ${LANG_RUSSIAN} "Игра «${NAME}» открыта. Закройте её и нажмите «Повтор». «Отмена» прервёт установку: ничего не изменится."
LangString un.GameOpen ${LANG_ENGLISH} "${NAME} is open. Close the game, then choose Retry. Cancel ends the uninstall, which has changed nothing."
LangString un.GameOpen ${LANG_RUSSIAN} "Игра «${NAME}» открыта. Закройте её и нажмите «Повтор». «Отмена» прервёт удаление: ничего не изменится."
LangString EarlierStays ${LANG_ENGLISH} "The earlier install of ${NAME} in $R0 could not be removed."
LangString EarlierStays ${LANG_RUSSIAN} "Не удалось удалить прежнюю установку игры «${NAME}» из папки $R0."

; Sets $2 to 1 where the mutex NAME exists: open, or refused to this user, since another user's game holds it.
!macro MUTEX_HELD NAME
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${NAME}") p.r0 ?e'
    Pop $1
    ${If} $0 != 0
        System::Call 'kernel32::CloseHandle(p r0)'
        StrCpy $2 1
    ${ElseIf} $1 = 5
        StrCpy $2 1
    ${EndIf}
!macroend

; Returns once the game is closed. Until then: silently, ends with STATUS_GAME_OPEN; else asks the player
; to close it, and Cancel ends with STATUS_CANCELLED. Either way before anything has been changed.
!macro GAME_CLOSED UN
Function ${UN}GameClosed
    Push $0
    Push $1
    Push $2
    ${Do}
        StrCpy $2 0
        !insertmacro MUTEX_HELD "Local\${GAME_MUTEX}"
        !insertmacro MUTEX_HELD "Global\${GAME_MUTEX}"
        ${If} $2 = 0
            ${Break}
        ${EndIf}
        ${If} ${Silent}
            SetErrorLevel ${STATUS_GAME_OPEN}
            Quit
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(${UN}GameOpen)" IDRETRY retry
        SetErrorLevel ${STATUS_CANCELLED}
        Quit
        retry:
    ${Loop}
    Pop $2
    Pop $1
    Pop $0
FunctionEnd
!macroend
!insertmacro GAME_CLOSED ""
!insertmacro GAME_CLOSED "un."

; RemoveMadeFolders DIR TOP: removes DIR's parents up to TOP, the outermost folder an install made, each only
; when empty; nothing where TOP is empty or not DIR or one of its parents.
!macro REMOVE_MADE_FOLDERS UN
Function ${UN}RemoveMadeFolders
    Exch $1
    Exch
    Exch $0
    Push $2
    Push $3
    StrLen $2 $1
    StrCpy $3 $0 $2
    ; What follows TOP in DIR: nothing, or a backslash.
    StrCpy $2 $0 1 $2
    ${IfThen} $2 == "\" ${|} StrCpy $2 "" ${|}
    ${If} $1 != ""
    ${AndIf} $3 == $1
    ${AndIf} $2 == ""
        ${Do}
            ${IfThen} $0 == $1 ${|} ${Break} ${|}
            ${GetParent} $0 $0
            ${IfThen} $0 == "" ${|} ${Break} ${|}
            RMDir $0
        ${Loop}
    ${EndIf}
    Pop $3
    Pop $2
    Pop $0
    Pop $1
FunctionEnd
!macroend
!insertmacro REMOVE_MADE_FOLDERS ""
!insertmacro REMOVE_MADE_FOLDERS "un."

Function .onInit
    ${IfNot} ${RunningX64}
    ${OrIfNot} ${AtLeastWin10}
        MessageBox MB_OK|MB_ICONSTOP "$(NeedsWindows10)" /SD IDOK
        SetErrorLevel ${STATUS_FAILED}
        Quit
    ${EndIf}
    SetRegView 64
    SetShellVarContext all
    Call GameClosed
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
    Call un.GameClosed
FunctionEnd

Section
    ; Asked again: the game may have been started while the pages were shown.
    Call GameClosed
    ; An earlier install goes first, whole, by its own uninstaller run in place, wherever it is: no file of
    ; it stays beside the new ones, and there is one copy and one entry.
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "MadeFolder"
    ${If} $R0 != ""
    ${AndIf} ${FileExists} "$R0\uninstall.exe"
        DetailPrint "$R0\uninstall.exe"
        ClearErrors
        ExecWait '"$R0\uninstall.exe" /S _?=$R0' $0
        ${If} ${Errors}
        ${OrIf} $0 != 0
            ${IfThen} $0 == ${STATUS_GAME_OPEN} ${|} SetErrorLevel ${STATUS_GAME_OPEN} ${|}
            ${IfThen} $0 != ${STATUS_GAME_OPEN} ${|} SetErrorLevel ${STATUS_FAILED} ${|}
            MessageBox MB_OK|MB_ICONSTOP "$(EarlierStays)" /SD IDOK
            Quit
        ${EndIf}
        ; Run in place, the uninstaller cannot remove itself, nor so its folder.
        Delete "$R0\uninstall.exe"
        RMDir "$R0"
        Push $R0
        Push $R1
        Call RemoveMadeFolders
    ${EndIf}

    ; The outermost folder this install makes, for the uninstaller to remove again.
    StrCpy $0 $INSTDIR
    StrCpy $1 ""
    ${DoUntil} $0 == ""
        ${IfThen} ${FileExists} "$0\*" ${|} ${Break} ${|}
        StrCpy $1 $0
        ${GetParent} $0 $0
    ${Loop}

    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\zarnavia.exe" "" "$INSTDIR\zarnavia.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\zarnavia.exe$\",0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder" "$1"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${SOURCE_URL}"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Removes exactly what was installed, file by file, then the folders left empty, up to the outermost one
; the install made: nothing a user put there.
Section "Uninstall"
    Call un.GameClosed
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "MadeFolder"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    !include "${FILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Push $INSTDIR
    Push $R1
    Call un.RemoveMadeFolders
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ; This runs from NSIS's copy of the uninstaller in a temporary folder, which NSIS has Windows delete at the
    ; next start, the folder before the copy inside it, so that the folder itself stayed behind: asked
    ; again, it goes after the copy.
    ${If} $EXEDIR != $INSTDIR
        RMDir /REBOOTOK "$EXEDIR"
    ${EndIf}
SectionEnd
