// The small registry seam that the settings store talks to. The Win32
// implementation is registry_win.cpp; native tests use a fake that mimics
// the real calls (type reporting, byte counts, ERROR_MORE_DATA).
#pragma once

#include <cstdint>

enum class RegistryRoot { CurrentUser, LocalMachine };

using RegistryKey = void*;

constexpr uint32_t regSz = 1;     // REG_SZ
constexpr uint32_t regDword = 4;  // REG_DWORD
constexpr int32_t regSuccess = 0;
constexpr int32_t regFileNotFound = 2;  // ERROR_FILE_NOT_FOUND
constexpr int32_t regMoreData = 234;    // ERROR_MORE_DATA

class Registry {
public:
    virtual ~Registry() = default;
    // Opens an existing key with read access only.
    virtual int32_t openKeyForRead(RegistryRoot root, const char16_t* path, RegistryKey* key) = 0;
    // On entry *size is the capacity of buffer in bytes; on success it is the
    // stored size. A value larger than the buffer gives regMoreData, sets
    // *size to the needed size and leaves the buffer untouched.
    virtual int32_t queryValue(RegistryKey key, const char16_t* name, uint32_t* type, uint8_t* buffer,
                               uint32_t* size) = 0;
    // Creates or opens a key with full access.
    virtual int32_t createKey(RegistryRoot root, const char16_t* path, RegistryKey* key) = 0;
    virtual int32_t setValue(RegistryKey key, const char16_t* name, uint32_t type, const uint8_t* bytes,
                             uint32_t size) = 0;
    virtual void closeKey(RegistryKey key) = 0;
};

// The process's real registry (Windows builds only).
Registry& systemRegistry();
