#!/usr/bin/env bash
# Fails when a source names a platform it does not belong to. A file's
# platform is the suffix of its name: _win (Win32), _x11 (the native X11
# host), _cairo (the drawing layer over Cairo and Pango), _wayland (the
# Wayland host), _posix (what both Linux hosts share over POSIX alone); a
# file of core/, win32/, x11/, cairo/, wayland/, posix/ or
# tools/linux/ without one of these is platform-free, and every file of
# core/ must be.
# - A platform-free file includes no Windows, X11, Cairo, Pango, fontconfig,
#   GLib, Wayland or xkbcommon header and, outside comments and strings,
#   names no Win32 type or GDI constant and no Xlib, Cairo, Pango,
#   fontconfig or Wayland type.
# - An _x11, _cairo or _wayland file includes no Windows header and names
#   no Win32 type or GDI constant.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

windows_headers='windows\.h|winuser\.h|wingdi\.h|winbase\.h|windef\.h|winreg\.h|gdiplus[a-z]*\.h|commdlg\.h|commctrl\.h|shellapi\.h|shlobj\.h|psapi\.h|mmsystem\.h|objbase\.h|tchar\.h|winnt\.h'
windows_names='HWND|HDC|HGDIOBJ|HBITMAP|HFONT|HBRUSH|HPEN|HINSTANCE|HMODULE|HKEY|HACCEL|HANDLE|COLORREF|DWORD|WORD|BYTE|BOOL|UINT|LONG|LPARAM|WPARAM|LRESULT|RECT|POINT|SIZE|SYSTEMTIME|PAINTSTRUCT|MSG|WNDPROC|ATOM|LOGFONT[AW]?|TA_[A-Z]+|DT_[A-Z]+|SRCCOPY|HALFTONE|TRANSPARENT|OPAQUE|DEFAULT_CHARSET|ANTIALIASED_QUALITY|WINAPI|CALLBACK|Gdiplus|Gp[A-Z][A-Za-z]+'
native_headers='X11/[A-Za-z/]+\.h|cairo[a-z-]*\.h|pango/[a-z-]+\.h|fontconfig/[a-z]+\.h|glib[a-z-]*\.h|glib/[a-z-]+\.h|xcb/[a-z]+\.h|wayland-[a-z-]+\.h|[a-z0-9-]+-client-protocol\.h|xkbcommon/[a-z-]+\.h'
native_names='Display|XEvent|XWindowAttributes|XImage|Visual|Atom|KeySym|cairo_[a-z_]+|Pango[A-Z][A-Za-z]*|pango_[a-z_]+|Fc[A-Z][A-Za-z]+|g_object_unref|gchar|gboolean|wl_[a-z_]+|xdg_[a-z_]+|zwlr_[a-z_0-9]+|wp_[a-z_0-9]+|xkb_[a-z_]+'

# Code only: line comments and string literals are left out.
code_of() { sed -e 's#//.*##' -e 's/"[^"]*"//g' "$1"; }

failed=0
check_headers() {  # file pattern what
  if grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)[>\"]" "$1"; then
    echo "$1: includes $3 header"
    failed=1
  fi
}
check_names() {  # file pattern what
  if code_of "$1" | grep -nwE "$2"; then
    echo "$1: names $3"
    failed=1
  fi
}

while IFS= read -r file; do
  case "$file" in
    core/*_win.*|core/*_x11.*|core/*_cairo.*|core/*_wayland.*|core/*_posix.*)
      echo "$file: a platform binding inside the platform-free core/"
      failed=1
      ;;
    *_win.cpp|*_win.h) ;;
    *_x11.cpp|*_x11.h|*_cairo.cpp|*_cairo.h|*_wayland.cpp|*_wayland.h|*_posix.cpp|*_posix.h)
      check_headers "$file" "$windows_headers" "a Windows"
      check_names "$file" "$windows_names" "a Win32 type or constant"
      ;;
    *)
      check_headers "$file" "$windows_headers" "a Windows"
      check_names "$file" "$windows_names" "a Win32 type or constant"
      check_headers "$file" "$native_headers" "an X11, Cairo, Pango, fontconfig or Wayland"
      check_names "$file" "$native_names" "an Xlib, Cairo, Pango, fontconfig or Wayland type"
      ;;
  esac
done < <(find core win32 x11 cairo wayland posix tools/linux -name '*.cpp' -o -name '*.h' | sort)
if [ "$failed" = 1 ]; then
  echo "FAILED: sources name a platform that is not theirs (lines above)"
  exit 1
fi
echo "every source names only its own platform"
