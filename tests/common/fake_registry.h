// An in-memory registry behind the settings store's seam. It answers as
// RegQueryValueExW does: the type, the byte count in and out, and
// ERROR_MORE_DATA with the needed size (buffer untouched) when the value is
// larger than the buffer. It counts opens and closes so tests can see that
// every key is released.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/registry.h"

struct FakeValue {
    uint32_t type;
    std::vector<uint8_t> bytes;
};

class FakeRegistry final : public Registry {
public:
    using KeyName = std::pair<RegistryRoot, std::u16string>;
    std::map<KeyName, std::map<std::u16string, FakeValue>> keys;
    bool failCreate = false;
    int opened = 0;
    int closed = 0;
    int writes = 0;

    std::map<std::u16string, FakeValue>& key(RegistryRoot root, const char16_t* path) {
        return keys[KeyName(root, path)];
    }
    void setDword(RegistryRoot root, const char16_t* path, const char16_t* name, uint32_t value) {
        key(root, path)[name] = FakeValue{regDword, {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                                                     uint8_t(value >> 24)}};
    }
    void setText(RegistryRoot root, const char16_t* path, const char16_t* name, const std::u16string& text,
                 bool withTerminator = false) {
        std::vector<uint8_t> bytes(text.size() * 2);
        if (!text.empty()) std::memcpy(bytes.data(), text.data(), bytes.size());
        if (withTerminator) bytes.insert(bytes.end(), {0, 0});
        key(root, path)[name] = FakeValue{regSz, bytes};
    }
    const FakeValue* find(RegistryRoot root, const char16_t* path, const char16_t* name) const {
        auto k = keys.find(KeyName(root, path));
        if (k == keys.end()) return nullptr;
        auto v = k->second.find(name);
        return v == k->second.end() ? nullptr : &v->second;
    }

    int32_t openKeyForRead(RegistryRoot root, const char16_t* path, RegistryKey* out) override {
        auto k = keys.find(KeyName(root, path));
        if (k == keys.end()) return regFileNotFound;
        ++opened;
        *out = &k->second;
        return regSuccess;
    }
    int32_t queryValue(RegistryKey handle, const char16_t* name, uint32_t* type, uint8_t* buffer,
                       uint32_t* size) override {
        auto& values = *static_cast<std::map<std::u16string, FakeValue>*>(handle);
        auto v = values.find(name);
        if (v == values.end()) return regFileNotFound;
        *type = v->second.type;
        const uint32_t needed = static_cast<uint32_t>(v->second.bytes.size());
        if (needed > *size) {
            *size = needed;
            return regMoreData;
        }
        if (needed) std::memcpy(buffer, v->second.bytes.data(), needed);
        *size = needed;
        return regSuccess;
    }
    int32_t createKey(RegistryRoot root, const char16_t* path, RegistryKey* out) override {
        if (failCreate) return 5;  // ERROR_ACCESS_DENIED
        ++opened;
        *out = &keys[KeyName(root, path)];
        return regSuccess;
    }
    int32_t setValue(RegistryKey handle, const char16_t* name, uint32_t type, const uint8_t* bytes,
                     uint32_t size) override {
        ++writes;
        auto& values = *static_cast<std::map<std::u16string, FakeValue>*>(handle);
        values[name] = FakeValue{type, std::vector<uint8_t>(bytes, bytes + size)};
        return regSuccess;
    }
    void closeKey(RegistryKey) override { ++closed; }
};
