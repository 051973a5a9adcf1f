#include "core/settings/saver_settings.h"

#include <cstring>

const char16_t settingsKeyPath[] = u"Software\\Corvanta\\Orlivane";


namespace {

const char16_t colorValue[] = u"Color of markers";
const char16_t secondsValue[] = u"Show seconds";
const char16_t logoValue[] = u"Show logo";
const char16_t fontValue[] = u"Name of font";
const char16_t logoTextValue[] = u"Logo text";
const char16_t installPathValue[] = u"Install path";

constexpr uint32_t textBytes = textFieldUnits * 2;

void copyText(char16_t (&field)[textFieldUnits], const char16_t* text) {
    int i = 0;
    for (; i < textFieldUnits - 1 && text[i] != 0; ++i) field[i] = text[i];
    field[i] = 0;
}

int textLength(const char16_t (&field)[textFieldUnits]) {
    int n = 0;
    while (n < textFieldUnits && field[n] != 0) ++n;
    // A field is always terminated by the code that fills it; should one
    // not be, its last unit is never stored.
    return n < textFieldUnits ? n : textFieldUnits - 1;
}

void loadDword(Registry& registry, RegistryKey key, const char16_t* name, uint32_t* field) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    uint32_t size = sizeof bytes;
    uint32_t type = 0;
    if (registry.queryValue(key, name, &type, bytes, &size) != regSuccess || type != regDword) return;
    // REG_DWORD is little-endian whatever the host; a short value keeps its zero high bytes.
    *field = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void loadText(Registry& registry, RegistryKey key, const char16_t* name, char16_t (&field)[textFieldUnits]) {
    uint8_t bytes[textBytes];
    uint32_t size = textBytes;
    uint32_t type = 0;
    if (registry.queryValue(key, name, &type, bytes, &size) != regSuccess || type != regSz) return;
    if (size > textBytes) return;  // a seam that overstates the size is not trusted
    char16_t units[textFieldUnits];
    const uint32_t count = size / 2;
    std::memcpy(units, bytes, count * 2);
    uint32_t n = 0;
    while (n < count && units[n] != 0) ++n;
    // 260 units without a zero leave no room for the terminator: keep the
    // default rather than cut the user's text silently.
    if (n == textFieldUnits) return;
    for (uint32_t i = 0; i < n; ++i) field[i] = units[i];
    field[n] = 0;
}

void saveDword(Registry& registry, RegistryKey key, const char16_t* name, uint32_t value) {
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    registry.setValue(key, name, regDword, bytes, sizeof bytes);
}

void saveText(Registry& registry, RegistryKey key, const char16_t* name, const char16_t (&field)[textFieldUnits]) {
    const int n = textLength(field);
    // Windows adds the terminator to a REG_SZ whose count leaves it out when
    // the unit just past the count is zero; a nonzero unit there keeps the
    // stored form exactly the text.
    char16_t units[textFieldUnits + 1];
    std::memcpy(units, field, static_cast<size_t>(n) * 2);
    units[n] = u'?';
    registry.setValue(key, name, regSz, reinterpret_cast<const uint8_t*>(units), static_cast<uint32_t>(n) * 2);
}

}  // namespace

void setDefaultSettings(SaverSettings& settings) {
    settings.markersColor = 0xC8C8C8;
    copyText(settings.fontName, u"Goodfish");
    settings.secondsMode = SecondsNormal;
    settings.logoMode = LogoText;
    copyText(settings.logoText, u"QUARTZ");
}

int checkInstallKey(Registry& registry) {
    RegistryKey key = nullptr;
    if (registry.openKeyForRead(RegistryRoot::LocalMachine, settingsKeyPath, &key) != regSuccess) return 0;
    uint8_t bytes[textBytes];
    uint32_t size = textBytes;
    uint32_t type = 0;
    const int32_t status = registry.queryValue(key, installPathValue, &type, bytes, &size);
    registry.closeKey(key);
    return status == regSuccess && type == regSz ? 1 : 0;
}

void loadSettings(SaverSettings& settings, Registry& registry) {
    setDefaultSettings(settings);
    RegistryKey key = nullptr;
    if (registry.openKeyForRead(RegistryRoot::CurrentUser, settingsKeyPath, &key) != regSuccess) return;
    loadDword(registry, key, colorValue, &settings.markersColor);
    uint32_t seconds = static_cast<uint32_t>(settings.secondsMode);
    uint32_t logo = static_cast<uint32_t>(settings.logoMode);
    loadDword(registry, key, secondsValue, &seconds);
    loadDword(registry, key, logoValue, &logo);
    settings.secondsMode = static_cast<int32_t>(seconds);
    settings.logoMode = static_cast<int32_t>(logo);
    loadText(registry, key, fontValue, settings.fontName);
    loadText(registry, key, logoTextValue, settings.logoText);
    registry.closeKey(key);
}

void saveSettings(const SaverSettings& settings, Registry& registry) {
    RegistryKey key = nullptr;
    if (registry.createKey(RegistryRoot::CurrentUser, settingsKeyPath, &key) != regSuccess) return;
    saveDword(registry, key, colorValue, settings.markersColor);
    saveDword(registry, key, secondsValue, static_cast<uint32_t>(settings.secondsMode));
    saveDword(registry, key, logoValue, static_cast<uint32_t>(settings.logoMode));
    saveText(registry, key, fontValue, settings.fontName);
    saveText(registry, key, logoTextValue, settings.logoText);
    registry.closeKey(key);
}
