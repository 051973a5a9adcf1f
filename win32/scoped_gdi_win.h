// Tiny holders that make the release of a GDI or GDI+ handle certain on
// every path. Nothing more than a constructor and a destructor.
#pragma once

#include <windows.h>
#include <gdiplus.h>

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

// A device context's state (its objects, colours, modes and clip) as it
// was before, again when the holder goes.
struct ScopedSavedDC {
    HDC dc;
    int saved;
    explicit ScopedSavedDC(HDC target) : dc(target), saved(target ? SaveDC(target) : 0) {}
    ~ScopedSavedDC() {
        if (saved) RestoreDC(dc, saved);
    }
    ScopedSavedDC(const ScopedSavedDC&) = delete;
    ScopedSavedDC& operator=(const ScopedSavedDC&) = delete;
};

// A memory device context with a bitmap of its own selected into it, both
// compatible with the reference (the screen when it is null). Either may be
// missing when the system could not make it: without a bitmap the context
// keeps its one-pixel default. The displaced bitmap goes back before the
// bitmap is deleted, since a selected bitmap cannot be.
struct MemoryBitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ displaced;
    MemoryBitmap(HDC reference, int width, int height)
        : dc(CreateCompatibleDC(reference)),
          bitmap(dc ? CreateCompatibleBitmap(reference, width, height) : nullptr),
          displaced(bitmap ? SelectObject(dc, bitmap) : nullptr) {}
    ~MemoryBitmap() {
        if (displaced) SelectObject(dc, displaced);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;
};

// GDI+ from construction to destruction: version 1, no debug callback, its
// own background thread and codecs.
struct ScopedGdiplus {
    ULONG_PTR token = 0;
    bool started = false;
    ScopedGdiplus() {
        Gdiplus::GdiplusStartupInput input;
        started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }
    ~ScopedGdiplus() {
        if (started) Gdiplus::GdiplusShutdown(token);
    }
    ScopedGdiplus(const ScopedGdiplus&) = delete;
    ScopedGdiplus& operator=(const ScopedGdiplus&) = delete;
};
