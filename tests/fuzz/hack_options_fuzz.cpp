// The native hosts' command line from raw bytes: parseHackCommandLine over
// any words, and the colour, geometry and text helpers over each word. It
// must not crash, its warnings must stay few, short, one line each and
// UTF-8, and whatever runs must run with sound settings: a text of at most
// 20 units and a font that fits its field, each whole (no half of a
// pair), modes in range, a colour of 24 bits, a window to draw into.
//
// Input: byte 0's low bit says whether XSCREENSAVER_WINDOW is set; then
// the words, separated by NUL bytes (the variable's value first when set).
// Only the first maxWords words are read: the parser takes each word on its
// own (an option and its value), so a longer line reaches nothing new and
// only costs time; every option with its value fits many times over.
//
// The option names, values and colour forms the comparison hooks would
// look for are in the dictionary (tests/fuzz/hack_options.dict) instead:
// the hooks cost more than half of the time.
// fuzz-flags: -fno-sanitize-coverage=trace-cmp
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/cli/color_forms.h"
#include "core/cli/hack_options.h"
#include "core/cli/hack_values.h"
#include "fuzz/reference.h"

namespace {

// Well-formed UTF-8 with no control character: what a warning may hold.
// Read in place: a long command line gives a warning for each of hundreds
// of words, and a copy of each would cost more than the parse.
bool printableUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t c = 0;
        const int length = utf8SequenceAt(text.data() + i, text.size() - i, &c);
        if (length == 0 || c < 0x20 || c == 0x7F) return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

// A zero-terminated UTF-16 field: its length, or -1 when it has no
// terminator, ends in half a pair, or holds a lone surrogate.
int wholeText(const char16_t* field, int capacity) {
    int n = 0;
    while (n < capacity && field[n] != 0) ++n;
    if (n == capacity) return -1;
    for (int i = 0; i < n; ++i) {
        const char16_t c = field[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= n || field[i + 1] < 0xDC00 || field[i + 1] > 0xDFFF) return -1;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return -1;
        }
    }
    return n;
}

std::string flippedCase(const std::string& word) {
    std::string out = word;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

void checkWord(const std::string& word) {
    uint32_t color = 0xAB000000u;
    const bool isColor = parseColor(word.c_str(), &color);
    FUZZ_CHECK(isColor ? color <= 0xFFFFFFu : color == 0xAB000000u, "colour 0x%x", color);
    // Every form of a colour is read without regard to case.
    uint32_t again = 0xAB000000u;
    FUZZ_CHECK(parseColor(flippedCase(word).c_str(), &again) == isColor && again == color,
               "the colour depends on case: 0x%x, 0x%x", color, again);

    HackGeometry g;
    if (parseGeometry(word.c_str(), &g)) {
        FUZZ_CHECK(g.sizeGiven || g.positionGiven, "an empty geometry");
        FUZZ_CHECK(!g.sizeGiven || (g.width >= 1 && g.width <= 32767 && g.height >= 1 && g.height <= 32767),
                   "size %dx%d", g.width, g.height);
        FUZZ_CHECK(g.x >= 0 && g.x <= 32767 && g.y >= 0 && g.y <= 32767, "offsets %d %d", g.x, g.y);
    }

    const std::string shown = shownValue(word.c_str());
    FUZZ_CHECK(printableUtf8(shown), "shown value is no printable UTF-8");
    FUZZ_CHECK(shown.size() <= 4 * hackShownValueLimit + 3, "shown value of %zu bytes", shown.size());

    bool wellFormed = false;
    const std::u16string repaired = utf16Repaired(word.c_str(), &wellFormed);
    const std::u16string cut = utf16Cut(repaired, hackTextLimit);
    FUZZ_CHECK(cut.size() <= static_cast<size_t>(hackTextLimit), "cut to %zu units", cut.size());
    FUZZ_CHECK(cut == repaired.substr(0, cut.size()), "the cut is no prefix");
    FUZZ_CHECK(cut.size() + 1 >= std::min(repaired.size(), static_cast<size_t>(hackTextLimit)),
               "the cut dropped more than half a pair");
    std::vector<char16_t> field(cut.begin(), cut.end());
    field.push_back(0);
    FUZZ_CHECK(wholeText(field.data(), static_cast<int>(field.size())) >= 0, "the cut split a pair");
}

}  // namespace

constexpr size_t maxWords = 64;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool variableSet = data[0] & 1;
    std::vector<std::string> words;
    std::string current;
    for (size_t i = 1; i < size && words.size() < maxWords; ++i) {
        if (data[i] == 0) {
            words.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (words.size() < maxWords) words.push_back(current);
    std::string variable;
    if (variableSet) {
        variable = words.front();
        words.erase(words.begin());
    }
    std::vector<const char*> argv = {"orlivane"};
    for (const std::string& w : words) argv.push_back(w.c_str());

    const HackCommand command =
        parseHackCommandLine(static_cast<int>(argv.size()), argv.data(), variableSet ? variable.c_str() : nullptr);

    FUZZ_CHECK(command.warnings.size() <= words.size(), "%zu warnings for %zu words", command.warnings.size(),
               words.size());
    for (const std::string& warning : command.warnings) {
        FUZZ_CHECK(warning.rfind("orlivane: ", 0) == 0, "a warning without the program's name");
        FUZZ_CHECK(warning.size() <= 600, "a warning of %zu bytes", warning.size());
        FUZZ_CHECK(printableUtf8(warning), "a warning that is no printable line of UTF-8");
    }
    if (!command.runs) {
        FUZZ_CHECK(command.exitCode == 0 || command.exitCode == 1, "exit code %d", command.exitCode);
        FUZZ_CHECK(command.message.size() <= 4096, "a message of %zu bytes", command.message.size());
        if (!command.messageToStdout) {
            FUZZ_CHECK(command.message.find('\n') == std::string::npos, "a message of several lines");
            FUZZ_CHECK(printableUtf8(command.message), "a message that is no printable line of UTF-8");
        }
    } else {
        const HackOptions& o = command.options;
        const SaverSettings& s = o.settings;
        const int text = wholeText(s.logoText, textFieldUnits);
        FUZZ_CHECK(text >= 0 && text <= hackTextLimit, "a text of %d units", text);
        const int font = wholeText(s.fontName, textFieldUnits);
        FUZZ_CHECK(font >= 0 && font < textFieldUnits, "a font of %d units", font);
        FUZZ_CHECK(s.secondsMode >= SecondsOff && s.secondsMode <= SecondsFullBack, "seconds mode %d", s.secondsMode);
        FUZZ_CHECK(s.logoMode >= LogoOff && s.logoMode <= LogoText, "logo mode %d", s.logoMode);
        FUZZ_CHECK(s.markersColor <= 0xFFFFFFu, "colour 0x%x", s.markersColor);
        FUZZ_CHECK(o.target != HackTarget::GivenWindow || o.windowId != 0, "window 0 to draw into");
        FUZZ_CHECK(!o.geometry.sizeGiven || (o.geometry.width >= 1 && o.geometry.height >= 1), "geometry %dx%d",
                   o.geometry.width, o.geometry.height);
    }
    for (const std::string& w : words) checkWord(w);
    return 0;
}
