#include "host/command_line.h"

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

TEST(ParseNumber, ReadsTheFirstDigitsLeniently) {
    struct Case {
        const char* input;
        int32_t expected;
    } cases[] = {
        {"c:5678", 5678}, {"p", 0}, {"", 0}, {"a:77", 77}, {"c:-12", 12}, {"c:0x1F", 0},
        {"c:99999999999", 2147483647}, {"2147483647", 2147483647}, {"2147483648", 2147483647},
        {"12ab34", 12}, {"007", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(parseNumber(c.input), c.expected) << c.input;
}

TEST(ChooseSaverMode, FollowsTheSwitchLetterAndWhereItsNumberStands) {
    struct Case {
        const char* commandLine;
        SaverMode mode;
        uint32_t parent;
        bool runs;
    } cases[] = {
        {R"("C:\x\saver.scr" /p 1234)", SaverMode::Preview, 1234, true},
        {"saver.scr /c:5678", SaverMode::Configure, 5678, true},
        {"saver.scr /c 5678", SaverMode::Configure, 0, false},
        {"saver.scr /p:1234", SaverMode::Preview, 0, false},
        {"saver.scr /s", SaverMode::FullScreen, 0, true},
        {"saver.scr", SaverMode::FullScreen, 0, true},
        {"saver.scr /x", SaverMode::FullScreen, 0, true},
        {"saver.scr /P 42", SaverMode::Preview, 42, true},
        {"saver.scr -a 99", SaverMode::ChangePassword, 99, true},
        {"saver.scr /a:77", SaverMode::ChangePassword, 77, true},
        {"saver.scr /a", SaverMode::ChangePassword, 0, false},
        {"saver.scr /preview 42", SaverMode::Preview, 42, true},
        {"saver.scr /c:-12", SaverMode::Configure, 12, true},
        {"/s", SaverMode::FullScreen, 0, true},
        {"/p 5", SaverMode::FullScreen, 0, true},  // line 0 is never read as a switch
        {"saver.scr /p 0", SaverMode::Preview, 0, false},
        {"saver.scr /c", SaverMode::Configure, 0, false},
        {"saver.scr /c:99999999999", SaverMode::Configure, 2147483647, true},
        {"", SaverMode::FullScreen, 0, true},
    };
    for (const Case& c : cases) {
        ModeChoice choice = chooseSaverMode(c.commandLine);
        EXPECT_EQ(choice.mode, c.mode) << c.commandLine;
        EXPECT_EQ(choice.parentWindow, c.parent) << c.commandLine;
        EXPECT_EQ(choice.runs, c.runs) << c.commandLine;
        EXPECT_EQ(choice.exitCode, c.runs ? 0 : 1) << c.commandLine;
    }
}

}  // namespace
