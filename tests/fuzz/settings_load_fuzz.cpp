// loadSettings and checkInstallKey over a registry built from the input:
// either key present or not, and each of the six values missing or present
// with any type, any size (up to 1,100 bytes, so past the 4- and 520-byte
// buffers) and any bytes, strings without a terminator included. The
// registry may also be one that lies: it reports success for a value
// larger than the buffer, with the true size, after filling only the
// buffer. Checked: every string field ends within its 260 units, the record
// equals the slow model, every key opened is closed, nothing is written;
// and saving the loaded record and loading it again gives it back.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/fake_registry.h"
#include "fuzz/reference.h"
#include "core/settings/saver_settings.h"

namespace {

const char16_t* const valueNames[] = {u"Color of markers", u"Show seconds", u"Show logo",
                                      u"Name of font",     u"Logo text",    u"Install path"};
constexpr int valueCount = 6;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
};

uint32_t typeFrom(Reader& in) {
    const uint8_t t = in.byte();
    switch (t % 8) {
    case 0: return 1;  // REG_SZ
    case 1: return 4;  // REG_DWORD
    case 2: return 2;  // REG_EXPAND_SZ
    case 3: return 3;  // REG_BINARY
    case 4: return 7;  // REG_MULTI_SZ
    case 5: return 11; // REG_QWORD
    case 6: return 5;  // REG_DWORD_BIG_ENDIAN
    default: return uint32_t(in.byte()) << 24 | uint32_t(in.byte()) << 16 | uint32_t(in.byte()) << 8 | in.byte();
    }
}

// Sizes around the edges that matter (0, 1, 3, 4, 5, 518 to 522) more often
// than chance would give them, or anything up to 1,100 bytes.
size_t sizeFrom(Reader& in) {
    static const size_t edges[] = {0, 1, 2, 3, 4, 5, 8, 517, 518, 519, 520, 521, 522, 524};
    const uint8_t pick = in.byte();
    if (pick < 112) return edges[pick % (sizeof edges / sizeof edges[0])];
    return (size_t(pick - 112) << 8 | in.byte()) % 1101;
}

// Bytes of a value: taken from the input, or a fill pattern of UTF-16 units
// that is either all nonzero (an unterminated text) or ends in a zero unit.
std::vector<uint8_t> bytesFrom(Reader& in, size_t size) {
    std::vector<uint8_t> bytes(size);
    const uint8_t how = in.byte();
    if (how % 2 == 0) {
        for (size_t i = 0; i < size; ++i) bytes[i] = in.byte();
    } else {
        const uint8_t unitLow = static_cast<uint8_t>(in.byte() | 1);
        for (size_t i = 0; i < size; ++i) bytes[i] = i % 2 ? static_cast<uint8_t>(how) : unitLow;
        if (how & 2 && size >= 2) bytes[(size & ~size_t(1)) - 2] = bytes[(size & ~size_t(1)) - 1] = 0;
    }
    return bytes;
}

// The fake registry, or the same values behind a seam that answers
// "success" with the true size when the value does not fit.
class LyingRegistry final : public Registry {
public:
    explicit LyingRegistry(FakeRegistry& inner) : fake(inner) {}
    int32_t openKeyForRead(RegistryRoot root, const char16_t* path, RegistryKey* key) override {
        return fake.openKeyForRead(root, path, key);
    }
    int32_t queryValue(RegistryKey key, const char16_t* name, uint32_t* type, uint8_t* buffer,
                       uint32_t* size) override {
        const uint32_t capacity = *size;
        int32_t status = fake.queryValue(key, name, type, buffer, size);
        if (status == regMoreData) {
            std::vector<uint8_t> all(*size);
            uint32_t full = *size;
            fake.queryValue(key, name, type, all.data(), &full);
            std::memcpy(buffer, all.data(), capacity);
            status = regSuccess;
        }
        return status;
    }
    int32_t createKey(RegistryRoot root, const char16_t* path, RegistryKey* key) override {
        return fake.createKey(root, path, key);
    }
    int32_t setValue(RegistryKey key, const char16_t* name, uint32_t type, const uint8_t* bytes,
                     uint32_t size) override {
        return fake.setValue(key, name, type, bytes, size);
    }
    void closeKey(RegistryKey key) override { fake.closeKey(key); }

private:
    FakeRegistry& fake;
};

// The model's record: plain strings and numbers.
struct ModelSettings {
    uint32_t markersColor = 0xC8C8C8;
    std::u16string fontName = u"Goodfish";
    uint32_t secondsMode = 1;
    uint32_t logoMode = 2;
    std::u16string logoText = u"QUARTZ";
};

struct ModelValue {
    bool present = false;
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
};

// A DWORD replaces its field when it is a REG_DWORD that fits four bytes
// (a lying seam's larger one counts as fitting: its first four bytes land);
// a shorter one fills the low bytes.
void modelDword(const ModelValue& v, bool lying, uint32_t* field) {
    if (!v.present || v.type != 4) return;
    if (v.bytes.size() > 4 && !lying) return;
    uint32_t value = 0;
    for (size_t i = 0; i < v.bytes.size() && i < 4; ++i) value |= uint32_t(v.bytes[i]) << (8 * i);
    *field = value;
}

// A text replaces its field when it is a REG_SZ of at most 520 bytes; it
// ends at its first zero unit or its last whole unit; 260 units without a
// zero do not fit a field with its terminator, and keep the default.
void modelText(const ModelValue& v, std::u16string* field) {
    if (!v.present || v.type != 1 || v.bytes.size() > 520) return;
    std::u16string text;
    for (size_t i = 0; i + 1 < v.bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(v.bytes[i] | v.bytes[i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    if (text.size() >= 260) return;
    *field = text;
}

size_t terminatedLength(const char16_t (&field)[textFieldUnits], const char* name) {
    size_t n = 0;
    while (n < textFieldUnits && field[n] != 0) ++n;
    FUZZ_CHECK(n < textFieldUnits, "%s has no terminator within its %d units", name, textFieldUnits);
    return n;
}

void checkEqual(const SaverSettings& s, const ModelSettings& m, const char* when) {
    const size_t fontLength = terminatedLength(s.fontName, "fontName");
    const size_t logoLength = terminatedLength(s.logoText, "logoText");
    FUZZ_CHECK(s.markersColor == m.markersColor, "%s: markersColor %08x, model %08x", when, s.markersColor,
               m.markersColor);
    FUZZ_CHECK(static_cast<uint32_t>(s.secondsMode) == m.secondsMode, "%s: secondsMode %d", when, s.secondsMode);
    FUZZ_CHECK(static_cast<uint32_t>(s.logoMode) == m.logoMode, "%s: logoMode %d", when, s.logoMode);
    FUZZ_CHECK(std::u16string(s.fontName, fontLength) == m.fontName, "%s: fontName (%zu units, model %zu)", when,
               fontLength, m.fontName.size());
    FUZZ_CHECK(std::u16string(s.logoText, logoLength) == m.logoText, "%s: logoText (%zu units, model %zu)", when,
               logoLength, m.logoText.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const uint8_t flags = in.byte();
    const bool userKey = flags & 1;
    const bool installKey = flags & 2;
    const bool lying = flags & 4;

    FakeRegistry fake;
    ModelValue values[valueCount];
    if (userKey) fake.key(RegistryRoot::CurrentUser, settingsKeyPath);
    if (installKey) fake.key(RegistryRoot::LocalMachine, settingsKeyPath);
    for (int i = 0; i < valueCount; ++i) {
        ModelValue& v = values[i];
        v.present = in.byte() & 1;
        if (!v.present) continue;
        v.type = typeFrom(in);
        v.bytes = bytesFrom(in, sizeFrom(in));
        const RegistryRoot root = i == 5 ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
        if (!(root == RegistryRoot::LocalMachine ? installKey : userKey)) {
            v.present = false;  // a value of a missing key cannot be read
            continue;
        }
        fake.key(root, settingsKeyPath)[valueNames[i]] = FakeValue{v.type, v.bytes};
    }
    LyingRegistry liar(fake);
    Registry& registry = lying ? static_cast<Registry&>(liar) : static_cast<Registry&>(fake);

    // A record full of nonzero units: a field the load forgets to end would
    // run into them.
    SaverSettings settings;
    std::memset(&settings, 0xA5, sizeof settings);
    loadSettings(settings, registry);

    ModelSettings model;
    if (userKey) {
        modelDword(values[0], lying, &model.markersColor);
        modelDword(values[1], lying, &model.secondsMode);
        modelDword(values[2], lying, &model.logoMode);
        modelText(values[3], &model.fontName);
        modelText(values[4], &model.logoText);
    }
    checkEqual(settings, model, "load");
    FUZZ_CHECK(fake.opened == fake.closed, "load opened %d keys and closed %d", fake.opened, fake.closed);
    FUZZ_CHECK(fake.writes == 0, "load wrote %d values", fake.writes);

    const ModelValue& path = values[5];
    const bool passes = installKey && path.present && path.type == 1 && (path.bytes.size() <= 520 || lying);
    FUZZ_CHECK(checkInstallKey(registry) == (passes ? 1 : 0), "checkInstallKey");
    FUZZ_CHECK(fake.opened == fake.closed, "checkInstallKey left a key open");

    // What was loaded can always be saved and read back unchanged, and the
    // stored texts carry no terminator.
    FakeRegistry store;
    saveSettings(settings, store);
    FUZZ_CHECK(store.opened == 1 && store.closed == 1 && store.writes == 5, "save: %d opened, %d closed, %d writes",
               store.opened, store.closed, store.writes);
    const FakeValue* font = store.find(RegistryRoot::CurrentUser, settingsKeyPath, u"Name of font");
    FUZZ_CHECK(font && font->bytes.size() == 2 * model.fontName.size(), "stored font name of %zu bytes",
               font ? font->bytes.size() : 0);
    SaverSettings again;
    std::memset(&again, 0x5A, sizeof again);
    loadSettings(again, store);
    checkEqual(again, model, "save and load");
    return 0;
}
