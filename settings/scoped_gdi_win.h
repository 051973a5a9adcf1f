// Tiny holders that make the release of a GDI handle certain on every path
// of the dialog code. Nothing more than a constructor and a destructor.
#pragma once

#include <windows.h>

struct ScopedGdiObject {
    HGDIOBJ object;
    explicit ScopedGdiObject(HGDIOBJ held) : object(held) {}
    ~ScopedGdiObject() {
        if (object) DeleteObject(object);
    }
    ScopedGdiObject(const ScopedGdiObject&) = delete;
    ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;
};

// A device context from GetDC, given back with ReleaseDC.
struct ScopedWindowDC {
    HWND window;
    HDC dc;
    explicit ScopedWindowDC(HWND owner) : window(owner), dc(GetDC(owner)) {}
    ~ScopedWindowDC() {
        if (dc) ReleaseDC(window, dc);
    }
    ScopedWindowDC(const ScopedWindowDC&) = delete;
    ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;
};

struct ScopedMemoryDC {
    HDC dc;
    explicit ScopedMemoryDC(HDC compatibleWith) : dc(CreateCompatibleDC(compatibleWith)) {}
    ~ScopedMemoryDC() {
        if (dc) DeleteDC(dc);
    }
    ScopedMemoryDC(const ScopedMemoryDC&) = delete;
    ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;
};

// Selects an object into a DC and puts the previous one back.
struct ScopedSelect {
    HDC dc;
    HGDIOBJ previous;
    ScopedSelect(HDC target, HGDIOBJ object) : dc(target), previous(SelectObject(target, object)) {}
    ~ScopedSelect() {
        if (previous) SelectObject(dc, previous);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
};
