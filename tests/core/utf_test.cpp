#include "core/text/utf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Utf, Utf8ToUtf16AcceptsEveryLengthOfSequence) {
    struct Case {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"QUARTZ", u"QUARTZ"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x95\x90", u"\U0001F550"},  // above the BMP: a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const Case& c : cases) {
        std::u16string out = u"untouched";
        ASSERT_TRUE(utf16FromUtf8(c.utf8, -1, &out)) << c.utf8;
        EXPECT_EQ(out, c.utf16) << c.utf8;
        EXPECT_EQ(utf8FromUtf16(out.c_str(), -1), c.utf8);
    }
}

TEST(Utf, Utf8ToUtf16RefusesWhatIsNotUtf8AndLeavesTheOutputAlone) {
    const char* bad[] = {
        "\x80",              // a stray continuation byte
        "\xC3",              // a sequence cut short at the end
        "\xE2\x82",          //
        "\xC3(",             // a continuation byte missing
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong '/' in three bytes
        "\xED\xA0\x80",      // a surrogate half
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xFF",
    };
    for (const char* text : bad) {
        std::u16string out = u"untouched";
        EXPECT_FALSE(utf16FromUtf8(text, -1, &out)) << testing::PrintToString(std::string(text));
        EXPECT_EQ(out, u"untouched");
    }
    // The length counts: the bytes after it are not read.
    std::u16string out;
    EXPECT_TRUE(utf16FromUtf8("ab\xFF", 2, &out));
    EXPECT_EQ(out, u"ab");
}

// Each length of sequence begins where the one before ends: the smallest
// value of a length is no overlong form, and the largest of the length
// before still fits it. Read by every reader (a -text goes through
// utf16Repaired) and written back alike.
TEST(Utf, EachLengthOfSequenceBeginsWhereTheShorterOneEnds) {
    struct Case {
        uint32_t codePoint;
        const char* utf8;
    } cases[] = {
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD7FF, "\xED\x9F\xBF"},  // either side of the surrogates
        {0xE000, "\xEE\x80\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << std::uppercase << c.codePoint);
        const std::string bytes = c.utf8;
        std::string written;
        appendUtf8(written, c.codePoint);
        EXPECT_EQ(written, bytes);
        uint32_t read = 0;
        EXPECT_EQ(utf8SequenceAt(bytes.c_str(), bytes.size(), &read), static_cast<int>(bytes.size()));
        EXPECT_EQ(read, c.codePoint);
        std::u16string units;
        appendUtf16(units, c.codePoint);
        bool wellFormed = false;
        EXPECT_EQ(utf16Repaired(bytes.c_str(), &wellFormed), units);
        EXPECT_TRUE(wellFormed);
        EXPECT_EQ(utf8FromUtf16(units.c_str(), static_cast<int>(units.size())), bytes);
    }
    // One step beyond each: the value before written one byte longer, a
    // surrogate, and the first value past Unicode.
    const char* beyond[] = {
        "\xC1\xBF",          // U+007F in two bytes
        "\xE0\x9F\xBF",      // U+07FF in three
        "\xF0\x8F\xBF\xBF",  // U+FFFF in four
        "\xED\xBF\xBF",      // U+DFFF
        "\xF4\x90\x80\x80",  // U+110000
    };
    for (const char* text : beyond) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        uint32_t read = 0;
        EXPECT_EQ(utf8SequenceAt(text, std::strlen(text), &read), 0);
        bool wellFormed = true;
        EXPECT_EQ(utf16Repaired(text, &wellFormed).substr(0, 1), u"\uFFFD");
        EXPECT_FALSE(wellFormed);
    }
}

TEST(Utf, LoneSurrogatesBecomeTheReplacementCharacter) {
    const char16_t high[] = {u'a', 0xD83D, u'b', 0};
    const char16_t low[] = {0xDC50, 0};
    const char16_t endsHigh[] = {u'x', 0xD83D, 0};
    EXPECT_EQ(utf8FromUtf16(high), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(utf8FromUtf16(low), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8FromUtf16(endsHigh), "x\xEF\xBF\xBD");
    EXPECT_EQ(utf8FromUtf16(nullptr), "");
    // A length that ends between the halves of a pair leaves the half alone.
    const char16_t pair[] = {0xD83D, 0xDD50, 0};
    EXPECT_EQ(utf8FromUtf16(pair, 1), "\xEF\xBF\xBD");
}

TEST(Utf, AFieldIsCutAtACharacterBoundary) {
    const std::u16string text = u"abc\U0001F550d";  // a b c <pair> d: 6 units
    struct Case {
        int capacity;
        std::u16string kept;
    } cases[] = {
        {1, u""},
        {3, u"ab"},
        {4, u"abc"},
        {5, u"abc"},  // room for one half of the pair only: the pair goes
        {6, u"abc\U0001F550"},
        {7, u"abc\U0001F550d"},
        {50, u"abc\U0001F550d"},
    };
    for (const Case& c : cases) {
        char16_t field[64];
        for (char16_t& u : field) u = u'#';
        const int n = copyUtf16Field(text.c_str(), static_cast<int>(text.size()), field, c.capacity);
        EXPECT_EQ(std::u16string(field), c.kept) << "capacity " << c.capacity;
        EXPECT_EQ(n, static_cast<int>(c.kept.size()));
        EXPECT_EQ(field[c.capacity], u'#') << "wrote past the field, capacity " << c.capacity;
    }
    char16_t none[1] = {u'#'};
    EXPECT_EQ(copyUtf16Field(u"abc", -1, none, 0), 0);
    EXPECT_EQ(none[0], u'#');
}

TEST(Utf, AShownPrefixNeverEndsInsideASequence) {
    const char text[] = "ab\xE2\x82\xAC" "cd";  // a b <3-byte euro> c d
    struct Case {
        int maxBytes;
        int bytes;
    } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 2}, {5, 5}, {6, 6}, {7, 7}, {40, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(utf8PrefixBytes(text, -1, c.maxBytes), c.bytes) << "max " << c.maxBytes;
    }
}

}  // namespace
