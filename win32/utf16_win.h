// The program keeps its wide text as char16_t, which is UTF-16 as wchar_t
// is on Windows; the platform's wide calls take it as it stands.
#pragma once

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wchar_t expected on Windows");

inline wchar_t* wide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }
inline const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
