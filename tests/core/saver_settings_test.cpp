/*
 * Checks how the settings record and the registry are turned into each other, using a fake
 * registry that counts opened and closed keys. Loading is tried on missing, odd and malformed
 * values, saving is compared byte by byte and then read back, and the install check is tried on
 * path values at its size limit. The settings live under the current user and the install path
 * under the local machine, at the same key path, so several cases fill the wrong root on purpose.
 */
#include "core/settings/saver_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "common/fake_registry.h"

namespace {

const RegistryRoot user = RegistryRoot::CurrentUser;
const RegistryRoot machine = RegistryRoot::LocalMachine;

// Reads up to the first zero unit, so the field must already be terminated.
std::u16string str(const char16_t* field) { return std::u16string(field); }

// Because the record starts as 0x5A bytes, a field that loading left alone would show up as
// garbage, and so would a text without its own terminator. Each load also has to close as many
// keys as it opened.
SaverSettings loaded(FakeRegistry& registry) {
    SaverSettings settings;
    std::memset(&settings, 0x5A, sizeof settings);  // garbage, as an unloaded record could hold
    loadSettings(settings, registry);
    EXPECT_EQ(registry.opened, registry.closed);
    return settings;
}

void expectDefaults(const SaverSettings& s) {
    EXPECT_EQ(s.markersColor, 0xC8C8C8u);
    EXPECT_EQ(str(s.fontName), u"Goodfish");
    EXPECT_EQ(s.secondsMode, SecondsNormal);
    EXPECT_EQ(s.logoMode, LogoText);
    EXPECT_EQ(str(s.logoText), u"QUARTZ");
}

TEST(LoadSettings, MissingKeyOrValuesGiveTheDefaults) {
    FakeRegistry none;
    expectDefaults(loaded(none));
    FakeRegistry empty;
    empty.key(user, settingsKeyPath);
    expectDefaults(loaded(empty));
    FakeRegistry otherRoot;  // the installer's key is not the user's
    otherRoot.setDword(machine, settingsKeyPath, u"Show seconds", 0);
    expectDefaults(loaded(otherRoot));
}

TEST(LoadSettings, TakesStoredValuesAsTheyAre) {
    FakeRegistry r;
    r.setDword(user, settingsKeyPath, u"Color of markers", 0x00112233);
    // 7 and the 9 below come back unchanged: loading does not clamp a mode or swap it for a
    // default.
    r.setDword(user, settingsKeyPath, u"Show seconds", 7);
    r.setDword(user, settingsKeyPath, u"Show logo", 9);
    r.setText(user, settingsKeyPath, u"Name of font", u"Tahoma");
    // The last argument stores a terminating zero with the text. The font above is stored without
    // one, and both must load alike.
    r.setText(user, settingsKeyPath, u"Logo text", u"Hello", true);
    SaverSettings s = loaded(r);
    EXPECT_EQ(s.markersColor, 0x00112233u);
    EXPECT_EQ(s.secondsMode, 7);
    EXPECT_EQ(s.logoMode, 9);
    EXPECT_EQ(str(s.fontName), u"Tahoma");
    EXPECT_EQ(str(s.logoText), u"Hello");
}

TEST(LoadSettings, EachBadValueKeepsOnlyItsOwnDefault) {
    // shape prepares the registry and check inspects the loaded record. Both are plain function
    // pointers, so the lambdas can capture nothing and use only their arguments and the constants
    // above. For the text cases the limit is 520 bytes: 261 units are 522 and too long, 260 units
    // fill it and leave no room for a zero, and 259 units, 518 bytes, still leave room for one.
    struct Case {
        const char* what;
        void (*shape)(FakeRegistry&);
        void (*check)(const SaverSettings&);
    } cases[] = {
        {"seconds as REG_SZ",
         [](FakeRegistry& r) {
             r.setText(user, settingsKeyPath, u"Show seconds", u"0");
             r.setDword(user, settingsKeyPath, u"Show logo", 0);
         },
         [](const SaverSettings& s) {
             EXPECT_EQ(s.secondsMode, SecondsNormal);
             EXPECT_EQ(s.logoMode, LogoOff);  // the value after it is still read
         }},
        {"colour of 8 bytes",
         [](FakeRegistry& r) {
             // The type is right and only the size is wrong, so the default here shows that the
             // length is checked too.
             r.key(user, settingsKeyPath)[u"Color of markers"] = FakeValue{regDword, std::vector<uint8_t>(8, 1)};
         },
         [](const SaverSettings& s) { EXPECT_EQ(s.markersColor, 0xC8C8C8u); }},
        {"font as DWORD",
         [](FakeRegistry& r) { r.setDword(user, settingsKeyPath, u"Name of font", 65); },
         [](const SaverSettings& s) { EXPECT_EQ(str(s.fontName), u"Goodfish"); }},
        {"font longer than 260 units",
         [](FakeRegistry& r) { r.setText(user, settingsKeyPath, u"Name of font", std::u16string(261, u'a')); },
         [](const SaverSettings& s) { EXPECT_EQ(str(s.fontName), u"Goodfish"); }},
        {"logo text of exactly 520 bytes without a zero",
         [](FakeRegistry& r) { r.setText(user, settingsKeyPath, u"Logo text", std::u16string(260, u'b')); },
         [](const SaverSettings& s) { EXPECT_EQ(str(s.logoText), u"QUARTZ"); }},
        {"logo text of 259 units without a zero",
         [](FakeRegistry& r) { r.setText(user, settingsKeyPath, u"Logo text", std::u16string(259, u'c')); },
         [](const SaverSettings& s) { EXPECT_EQ(str(s.logoText), std::u16string(259, u'c')); }},
        {"logo text of 520 bytes ending in zero",
         [](FakeRegistry& r) {
             // 259 units and the zero make exactly 520 bytes, the longest text that is accepted.
             r.setText(user, settingsKeyPath, u"Logo text", std::u16string(259, u'd'), true);
         },
         [](const SaverSettings& s) { EXPECT_EQ(str(s.logoText), std::u16string(259, u'd')); }},
        {"empty logo text (0 bytes)",
         [](FakeRegistry& r) { r.setText(user, settingsKeyPath, u"Logo text", u""); },
         [](const SaverSettings& s) { EXPECT_EQ(str(s.logoText), u""); }},
        {"text cut at its first zero unit",
         [](FakeRegistry& r) { r.setText(user, settingsKeyPath, u"Logo text", std::u16string(u"ab\0cd", 5)); },
         [](const SaverSettings& s) { EXPECT_EQ(str(s.logoText), u"ab"); }},
        {"odd byte count drops the half unit",
         [](FakeRegistry& r) {
             // Three bytes make one whole unit, 'x' with its zero high byte, and a single byte
             // left over.
             r.key(user, settingsKeyPath)[u"Logo text"] = FakeValue{regSz, {'x', 0, 'y'}};
         },
         [](const SaverSettings& s) { EXPECT_EQ(str(s.logoText), u"x"); }},
        {"REG_EXPAND_SZ font",
         [](FakeRegistry& r) {
             r.setText(user, settingsKeyPath, u"Name of font", u"Arial");
             // Only the type changes and the bytes stay a valid font name, so the default comes
             // from the type alone.
             r.key(user, settingsKeyPath)[u"Name of font"].type = 2;
         },
         [](const SaverSettings& s) { EXPECT_EQ(str(s.fontName), u"Goodfish"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRegistry r;
        c.shape(r);
        c.check(loaded(r));
    }
}

TEST(SaveSettings, StoresTheByteFormsAndRoundTrips) {
    SaverSettings s = {};
    setDefaultSettings(s);
    s.markersColor = 0x00112233;
    s.secondsMode = SecondsFullBack;
    s.logoMode = LogoDate;
    std::u16string longText(259, u'z');
    // Runs up to and including size(), so index 259 copies the terminator that c_str() guarantees.
    for (size_t i = 0; i <= longText.size(); ++i) s.logoText[i] = longText.c_str()[i];

    FakeRegistry r;  // no key yet: save creates it
    saveSettings(s, r);
    EXPECT_EQ(r.opened, r.closed);
    // One write for each setting: colour, font name, seconds mode, logo mode and logo text.
    EXPECT_EQ(r.writes, 5);
    const FakeValue* color = r.find(user, settingsKeyPath, u"Color of markers");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->type, regDword);
    // A DWORD is stored with its low byte first, so 0x00112233 begins with 0x33.
    EXPECT_EQ(color->bytes, (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x00}));
    const FakeValue* font = r.find(user, settingsKeyPath, u"Name of font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->type, regSz);
    EXPECT_EQ(font->bytes.size(), 16u);  // "Goodfish", no terminator
    // 259 units of two bytes, again without a terminator.
    EXPECT_EQ(r.find(user, settingsKeyPath, u"Logo text")->bytes.size(), 518u);
    EXPECT_EQ(r.find(user, settingsKeyPath, u"Show seconds")->bytes, (std::vector<uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(r.find(user, settingsKeyPath, u"Show logo")->bytes, (std::vector<uint8_t>{1, 0, 0, 0}));

    // The texts were stored without terminators, so this also shows that loading adds its own.
    SaverSettings back = loaded(r);
    EXPECT_EQ(back.markersColor, s.markersColor);
    EXPECT_EQ(back.secondsMode, s.secondsMode);
    EXPECT_EQ(back.logoMode, s.logoMode);
    EXPECT_EQ(str(back.fontName), u"Goodfish");
    EXPECT_EQ(str(back.logoText), longText);

    // An empty text is stored as a value of 0 bytes, not left out. Were it missing, the next load
    // would bring back the default "QUARTZ".
    s.logoText[0] = 0;
    saveSettings(s, r);
    EXPECT_TRUE(r.find(user, settingsKeyPath, u"Logo text")->bytes.empty());
    EXPECT_EQ(str(loaded(r).logoText), u"");
}

TEST(SaveSettings, AKeyThatCannotBeCreatedWritesNothing) {
    SaverSettings s = {};
    setDefaultSettings(s);
    FakeRegistry r;
    r.failCreate = true;
    saveSettings(s, r);
    EXPECT_EQ(r.writes, 0);
    // The failed creation must not leave an empty key behind either.
    EXPECT_TRUE(r.keys.empty());
}

// An empty path counts as installed, since only the presence, type and size of the value decide.
// Unlike the logo text, 520 bytes without a terminator are accepted: 260 units pass and 261, which
// is 522 bytes, do not.
TEST(CheckInstallKey, NeedsAnInstallPathStringOfAtMost520Bytes) {
    struct Case {
        const char* what;
        void (*shape)(FakeRegistry&);
        int expected;
    } cases[] = {
        {"no key", [](FakeRegistry&) {}, 0},
        {"key without value", [](FakeRegistry& r) { r.key(machine, settingsKeyPath); }, 0},
        {"user's key only", [](FakeRegistry& r) { r.setText(user, settingsKeyPath, u"Install path", u"C:\\x"); }, 0},
        {"path", [](FakeRegistry& r) { r.setText(machine, settingsKeyPath, u"Install path", u"C:\\x", true); }, 1},
        {"empty path", [](FakeRegistry& r) { r.setText(machine, settingsKeyPath, u"Install path", u""); }, 1},
        {"520 bytes",
         [](FakeRegistry& r) { r.setText(machine, settingsKeyPath, u"Install path", std::u16string(260, u'p')); }, 1},
        {"522 bytes",
         [](FakeRegistry& r) { r.setText(machine, settingsKeyPath, u"Install path", std::u16string(261, u'p')); }, 0},
        {"REG_EXPAND_SZ",
         [](FakeRegistry& r) {
             r.setText(machine, settingsKeyPath, u"Install path", u"%x%");
             r.key(machine, settingsKeyPath)[u"Install path"].type = 2;
         },
         0},
    };
    for (const Case& c : cases) {
        FakeRegistry r;
        c.shape(r);
        EXPECT_EQ(checkInstallKey(r), c.expected) << c.what;
        // Checked for each case, so a refused value must not leave the key open.
        EXPECT_EQ(r.opened, r.closed) << c.what;
    }
}

}  // namespace
