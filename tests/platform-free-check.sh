#!/usr/bin/env bash
# Fails when a platform-free source names the platform: a file of host/,
# render/, settings/ or platform/ whose name has no platform suffix
# (_win) must include no Windows header and, outside comments, name no
# Win32 type or GDI constant.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

headers='windows\.h|winuser\.h|wingdi\.h|winbase\.h|windef\.h|winreg\.h|gdiplus[a-z]*\.h|commdlg\.h|commctrl\.h|shellapi\.h|shlobj\.h|psapi\.h|mmsystem\.h|objbase\.h|tchar\.h|winnt\.h'
names='HWND|HDC|HGDIOBJ|HBITMAP|HFONT|HBRUSH|HPEN|HINSTANCE|HMODULE|HKEY|HACCEL|HANDLE|COLORREF|DWORD|WORD|BYTE|BOOL|UINT|LONG|LPARAM|WPARAM|LRESULT|RECT|POINT|SIZE|SYSTEMTIME|PAINTSTRUCT|MSG|WNDPROC|ATOM|LOGFONT[AW]?|TA_[A-Z]+|DT_[A-Z]+|SRCCOPY|HALFTONE|TRANSPARENT|OPAQUE|DEFAULT_CHARSET|ANTIALIASED_QUALITY|WINAPI|CALLBACK|Gdiplus|Gp[A-Z][A-Za-z]+'

failed=0
while IFS= read -r file; do
  case "$file" in *_win.cpp|*_win.h) continue ;; esac
  if grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($headers)[>\"]" "$file"; then
    echo "$file: includes a Windows header"
    failed=1
  fi
  # Code only: line comments and string literals are left out.
  if sed -e 's#//.*##' -e 's/"[^"]*"//g' "$file" | grep -nwE "$names"; then
    echo "$file: names a Win32 type or constant"
    failed=1
  fi
done < <(find host render settings platform -name '*.cpp' -o -name '*.h' | sort)
if [ "$failed" = 1 ]; then
  echo "FAILED: platform-free sources name the platform (lines above)"
  exit 1
fi
echo "platform-free sources are free of Windows"
