; The Windows installer: a per-user install, no administrator rights asked,
; into %LOCALAPPDATA%\Programs\Velmora, with a Start-menu entry and an
; uninstaller that removes exactly what was installed. The player's sessions
; and pictures are the player's own (%LOCALAPPDATA%\Velmora, Pictures) and
; stay. tools/windows/package.sh writes the file lists and passes:
;   /DVERSION=0.40a /DSTAGE=<folder of the zip's files> /DOUTFILE=<setup.exe>
;   /DICON=<velmora.ico> /DFILES=<install list> /DREMOVE=<uninstall list>
; A 64-bit installer for the 64-bit game: it runs wherever the game does.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"

Name "Velmora"
Caption "Velmora ${VERSION} Setup"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Velmora"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
BrandingText "Velmora ${VERSION}"
VIProductVersion "0.40.0.0"
VIAddVersionKey "ProductName" "Velmora"
VIAddVersionKey "FileDescription" "Velmora ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Corvantis"
VIAddVersionKey "LegalCopyright" "Copyright (C) 1997 Corvantis"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Velmora"
  SetShellVarContext current
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Velmora.lnk" "$INSTDIR\velmora.exe" "" "$INSTDIR\velmora.exe" 0
  CreateShortcut "$SMPROGRAMS\Velmora - continue.lnk" "$INSTDIR\velmora.exe" "--resume" "$INSTDIR\velmora.exe" 0
  WriteRegStr HKCU "${KEY}" "DisplayName" "Velmora"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "Publisher" "Corvantis"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\velmora.exe,0"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Velmora.lnk"
  Delete "$SMPROGRAMS\Velmora - continue.lnk"
  !include "${REMOVE}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only folders left empty go: a file the player put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${KEY}"
SectionEnd
