#include "core/cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> lines(const char* commandLine) {
    ByteString tokens = tokenizeCommandLine(ByteString(commandLine));
    std::vector<std::string> result;
    for (int32_t i = 0; i < tokens.lineCount(); ++i) result.push_back(tokens.lineAt(i).c_str());
    return result;
}

TEST(Tokenizer, SplitsLikeTheSaverProtocolNeeds) {
    struct Case {
        const char* commandLine;
        std::vector<std::string> expected;
    } cases[] = {
        {R"("C:\x\saver.scr" /p 1234)", {R"(C:\x\saver.scr)", "p", "1234"}},
        {"saver.scr /c:5678", {"saver.scr", "c:5678"}},
        {"saver.scr /s", {"saver.scr", "s"}},
        {"saver.scr", {"saver.scr"}},
        {"saver.scr -a 99", {"saver.scr", "a", "99"}},
        {"saver.scr   /p   1234  ", {"saver.scr", "p", "1234"}},
        {"saver.scr /c 5678", {"saver.scr", "c", "5678"}},
        {"saver.scr //c:5", {"saver.scr", "/c:5"}},
        {"saver.scr / c", {"saver.scr", "c"}},
        {"/s", {"/s"}},
        {R"(saver.scr "/c:12")", {"saver.scr", "c:12"}},
        {R"(saver.scr "a b" c)", {"saver.scr", "a b", "c"}},
        {R"(x "a"b c)", {"x", "a", "b", "c"}},
        {R"(saver.scr "" /p 5)", {"saver.scr", "p", "5"}},
        {R"("C:\x\saver.scr /p 3)", {R"(C:\x\saver.scr /p 3)"}},
        {R"(saver.scr "  a b  ")", {"saver.scr", "a b"}},
        {"", {}},
        {"    ", {}},
        {"  -x  /y", {"-x", "y"}},  // the first non-empty token keeps its switch character
        {"x \"", {"x"}},            // a quote as the last byte opens an empty token
        {"x\ty", {"x\ty"}},         // a tab is an ordinary byte
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.commandLine), c.expected) << c.commandLine;
}

TEST(Tokenizer, JoinsTokensWithCrLfOnlyBetweenThem) {
    ByteString tokens = tokenizeCommandLine(ByteString(R"("C:\x\saver.scr" /p 1234)"));
    EXPECT_EQ(tokens.size(), 23);
    EXPECT_EQ(std::string(tokens.c_str()), "C:\\x\\saver.scr\r\np\r\n1234");
    EXPECT_EQ(tokenizeCommandLine(ByteString("")).size(), 0);
}

// The window number: 64 bits of decimal digits, of which the low 32 are the
// handle (the caller sign-extends them), so a 32-bit handle written
// unsigned, sign-extended to 64 bits or with a minus sign names the same
// window.
TEST(ParseNumber, ReadsTheFirstDigitsAsTheLow32BitsOfA64BitNumber) {
    struct Case {
        const char* input;
        int32_t expected;
    } cases[] = {
        {"c:5678", 5678}, {"p", 0}, {"", 0}, {"a:77", 77}, {"c:0x1F", 0}, {"12ab34", 12}, {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", INT32_MIN},                // 0x80000000 written unsigned
        {"4294967295", -1},                       // 0xFFFFFFFF
        {"4294967296", 0},                        // 2^32: low bits 0, no window
        {"4294967297", 1},
        {"c:99999999999", 1215752191},            // 0x174876E7FF
        {"18446744073709551604", -12},            // -12 sign-extended to 64 bits, written unsigned
        {"18446744073709551615", -1},             // 2^64 - 1, the largest that is read
        {"18446744073709551616", 0},              // 2^64: more than 64 bits, no number
        {"99999999999999999999999", 0},
        {"000000000000000000000000000042", 42},   // leading zeros do not count as bits
        {"c:-12", -12}, {"-1", -1}, {"-0", 0},
        {"-2147483648", INT32_MIN},
        {"-4294967295", 1},                       // modulo 2^32, like every other number
        {"-18446744073709551616", 0},
        {"c:--5", -5},                            // only the byte just before the digits counts
        {"c:-x5", 5}, {"5-3", 5}, {"x-", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parseNumber(c.input), c.expected) << c.input;
}

TEST(ChooseSaverMode, FollowsTheSwitchLetterAndWhereItsNumberStands) {
    enum Owner { none, named, foreground };
    struct Case {
        const char* commandLine;
        SaverMode mode;
        int32_t parent;
        Owner owner;  // who owns the settings dialog; none for the other modes
        bool runs;
    } cases[] = {
        {R"("C:\x\saver.scr" /p 1234)", SaverMode::Preview, 1234, none, true},
        {"saver.scr /c:5678", SaverMode::Configure, 5678, named, true},
        {"saver.scr /c 5678", SaverMode::Configure, 0, foreground, true},  // a separate number is not read
        {"saver.scr /p:1234", SaverMode::Preview, 0, none, false},
        {"saver.scr /s", SaverMode::FullScreen, 0, none, true},
        {"saver.scr /S", SaverMode::FullScreen, 0, none, true},
        {"saver.scr /C:5678", SaverMode::Configure, 5678, named, true},    // upper case, as Windows may send
        {"saver.scr /C", SaverMode::Configure, 0, foreground, true},
        {"saver.scr /A 99", SaverMode::ChangePassword, 99, none, true},
        {"saver.scr /A:77", SaverMode::ChangePassword, 77, none, true},
        {"saver.scr /A", SaverMode::ChangePassword, 0, none, false},
        {"saver.scr /P:1234", SaverMode::Preview, 0, none, false},
        {"saver.scr", SaverMode::Configure, 0, foreground, true},          // Explorer's "Configure"
        {"saver.scr /x", SaverMode::FullScreen, 0, none, true},
        {"saver.scr /P 42", SaverMode::Preview, 42, none, true},
        {"saver.scr -a 99", SaverMode::ChangePassword, 99, none, true},
        {"saver.scr /a:77", SaverMode::ChangePassword, 77, none, true},
        {"saver.scr /a", SaverMode::ChangePassword, 0, none, false},
        {"saver.scr /preview 42", SaverMode::Preview, 42, none, true},
        {"saver.scr /c:-12", SaverMode::Configure, -12, named, true},
        {"/s", SaverMode::FullScreen, 0, none, true},                    // a lone switch without program path
        {"-c:5", SaverMode::FullScreen, 0, none, true},                  // line 0 is never read as a switch
        {"/p 5", SaverMode::FullScreen, 0, none, true},                    // so "5" is the switch here
        {"saver.scr /p 0", SaverMode::Preview, 0, none, false},
        {"saver.scr /c", SaverMode::Configure, 0, foreground, true},
        {"saver.scr /c:0", SaverMode::Configure, 0, foreground, true},
        {"saver.scr /c:4294967296", SaverMode::Configure, 0, foreground, true},
        {"saver.scr /c:99999999999", SaverMode::Configure, 1215752191, named, true},
        {"saver.scr /c:4294967295", SaverMode::Configure, -1, named, true},
        {"saver.scr /c:2147483648", SaverMode::Configure, INT32_MIN, named, true},
        {"saver.scr /p 4294967284", SaverMode::Preview, -12, none, true},
        {"saver.scr /p -12", SaverMode::Preview, 12, none, true},   // the tokenizer takes a token's first '-'
        {"saver.scr /p --12", SaverMode::Preview, -12, none, true},
        {"saver.scr /p 18446744073709551616", SaverMode::Preview, 0, none, false},
        {"saver.scr /a 4294967295", SaverMode::ChangePassword, -1, none, true},
        {"saver.scr /a:0 -3", SaverMode::ChangePassword, 3, none, true},
        {"saver.scr /a -12", SaverMode::ChangePassword, 12, none, true},  // a word of its own loses its '-'
        {"saver.scr /a:-12", SaverMode::ChangePassword, -12, none, true}, // within the switch's word it stays
        {"saver.scr /a:-0 4294967293", SaverMode::ChangePassword, -3, none, true},
        {"", SaverMode::Configure, 0, foreground, true},
    };
    for (const Case& c : cases) {
        ModeChoice choice = chooseSaverMode(c.commandLine);
        EXPECT_EQ(choice.mode, c.mode) << c.commandLine;
        EXPECT_EQ(choice.parentWindow, c.parent) << c.commandLine;
        EXPECT_EQ(choice.foregroundOwner, c.owner == foreground) << c.commandLine;
        EXPECT_EQ(choice.runs, c.runs) << c.commandLine;
        EXPECT_EQ(choice.exitCode, c.runs ? 0 : 1) << c.commandLine;
    }
}

}  // namespace
