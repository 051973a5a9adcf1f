/*
 * Checks single option words and turns them into numbers, sizes, visuals, choices or repaired
 * text. The readers that fill in a caller's variable write to it only after the whole word has
 * matched, so a refusal leaves the earlier value standing. No state is kept between calls, so
 * their order is free.
 */
#include "core/cli/hack_values.h"

#include "core/text/utf.h"

namespace {

// A run of decimal digits, at most 32767.
const char* smallNumber(const char* p, int* value) {
    // Returns the place after the last digit, so parseGeometry can read on from there: "800x600"
    // gives 800 and a pointer to the 'x'. No digits, or too large a number, gives null.
    int v = 0;
    const char* start = p;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        // Tested after each digit, so v never passes 327679 and a long run of digits cannot
        // overflow int.
        if (v > 32767) return nullptr;
        ++p;
    }
    if (p == start) return nullptr;
    *value = v;
    return p;
}

}  // namespace

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseWindowNumber(const char* text, uint32_t* id) {
    if (!text || !*text) return false;
    uint64_t value = 0;
    // Only 0x changes the base; a plain leading zero does not, so "010" is ten.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const char* digits = text + 2;
        if (!*digits) return false;
        for (; *digits; ++digits) {
            const int d = hexDigit(*digits);
            if (d < 0) return false;
            value = value * 16 + uint64_t(d);
            // Checking at each digit keeps the 64-bit value from wrapping, however long the word
            // is.
            if (value > 0xFFFFFFFFu) return false;
        }
    } else {
        for (const char* c = text; *c; ++c) {
            if (*c < '0' || *c > '9') return false;
            value = value * 10 + uint64_t(*c - '0');
            if (value > 0xFFFFFFFFu) return false;
        }
    }
    if (value == 0) return false;
    *id = static_cast<uint32_t>(value);
    return true;
}

bool parseGeometry(const char* text, HackGeometry* geometry) {
    if (!text) return false;
    HackGeometry g;
    const char* p = text;
    if (*p == '=') ++p;
    // A leading digit commits to a full size: "800" alone fails at the missing 'x'.
    // "=800x600-0+20" gives 800 by 600, x 0 from the right and y 20 from the top.
    if (*p >= '0' && *p <= '9') {
        p = smallNumber(p, &g.width);
        if (!p || (*p != 'x' && *p != 'X')) return false;
        p = smallNumber(p + 1, &g.height);
        if (!p || g.width < 1 || g.height < 1) return false;
        g.sizeGiven = true;
    }
    if (*p == '+' || *p == '-') {
        // The sign is kept apart from the number because -0, flush with the right edge, differs
        // from +0.
        g.fromRight = *p == '-';
        p = smallNumber(p + 1, &g.x);
        if (!p || (*p != '+' && *p != '-')) return false;
        g.fromBottom = *p == '-';
        p = smallNumber(p + 1, &g.y);
        if (!p) return false;
        g.positionGiven = true;
    }
    // Refuses leftover characters, and also "" and "=", which give neither part.
    if (*p || (!g.sizeGiven && !g.positionGiven)) return false;
    *geometry = g;
    return true;
}

bool parseVisual(const char* text, HackVisual* visual) {
    static const char* const classNames[] = {"StaticGray",  "GrayScale",  "StaticColor",
                                             "PseudoColor", "TrueColor", "DirectColor"};
    if (sameLettersIgnoringCase(text, "default") || sameLettersIgnoringCase(text, "best")) {
        *visual = HackVisual{};
        return true;
    }
    for (int i = 0; i < 6; ++i) {
        // The index becomes the enum value, so classNames must keep the order of HackVisualClass.
        if (sameLettersIgnoringCase(text, classNames[i])) {
            *visual = HackVisual{HackVisualKind::Class, 0, static_cast<HackVisualClass>(i)};
            return true;
        }
    }
    uint32_t id = 0;
    if (!parseWindowNumber(text, &id)) return false;
    *visual = HackVisual{HackVisualKind::Id, id, HackVisualClass::TrueColorClass};
    return true;
}

bool parseChoice(const char* text, const char* const names[3], int32_t* mode) {
    for (int i = 0; i < 3; ++i) {
        if (sameLettersIgnoringCase(text, names[i])) {
            *mode = i;
            return true;
        }
    }
    return false;
}

bool plainInteger(const char* text) {
    // A sign with nothing after it is refused below. The digits are never converted, so their
    // number has no limit.
    if (*text == '-' || *text == '+') ++text;
    if (!*text) return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}

HackText parseText(const char* value, int limit) {
    HackText text;
    const std::u16string whole = utf16Repaired(value, &text.wellFormed);
    text.kept = utf16Cut(whole, limit);
    // Compared with the repaired text, not with limit, since a cut that spares a pair can leave
    // fewer than limit units.
    text.cut = text.kept.size() != whole.size();
    return text;
}
