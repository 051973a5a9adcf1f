// The registry seam over advapi32's wide calls.
#include <windows.h>

#include "win32/utf16_win.h"
#include "core/settings/registry.h"

namespace {

HKEY rootKey(RegistryRoot root) { return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

class Win32Registry final : public Registry {
public:
    int32_t openKeyForRead(RegistryRoot root, const char16_t* path, RegistryKey* key) override {
        HKEY opened = nullptr;
        LONG status = RegOpenKeyExW(rootKey(root), wide(path), 0, KEY_READ, &opened);
        *key = opened;
        return status;
    }
    int32_t queryValue(RegistryKey key, const char16_t* name, uint32_t* type, uint8_t* buffer,
                       uint32_t* size) override {
        DWORD valueType = 0;
        DWORD byteCount = *size;
        LONG status = RegQueryValueExW(static_cast<HKEY>(key), wide(name), nullptr, &valueType, buffer, &byteCount);
        *type = valueType;
        *size = byteCount;
        return status;
    }
    int32_t createKey(RegistryRoot root, const char16_t* path, RegistryKey* key) override {
        HKEY created = nullptr;
        LONG status = RegCreateKeyExW(rootKey(root), wide(path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_ALL_ACCESS, nullptr, &created, nullptr);
        *key = created;
        return status;
    }
    int32_t setValue(RegistryKey key, const char16_t* name, uint32_t type, const uint8_t* bytes,
                     uint32_t size) override {
        return RegSetValueExW(static_cast<HKEY>(key), wide(name), 0, type, bytes, size);
    }
    void closeKey(RegistryKey key) override { RegCloseKey(static_cast<HKEY>(key)); }
};

}  // namespace

Registry& systemRegistry() {
    static Win32Registry registry;
    return registry;
}
