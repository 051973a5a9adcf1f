/*
 * Checks a byte string that keeps its own zero-terminated copy and never grows past
 * byteStringLimit, 16,777,216 bytes. The tests cover construction, copying, appending, substrings,
 * trimming and splitting into lines, mostly from tables of inputs and expected results. Two
 * helpers serve them all: one compares exactly size() bytes, the other looks for the zero right
 * behind them. The tests share no state and can run in any order.
 */
#include "core/cli/byte_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Built from size() and not from the terminator, so a wrong size shows up as a wrong text.
std::string text(const ByteString& s) { return std::string(s.c_str(), static_cast<size_t>(s.size())); }

void expectTerminated(const ByteString& s) { EXPECT_EQ(s.c_str()[s.size()], 0); }

TEST(ByteString, ConstructionStopsAtZeroAndAtTheLimit) {
    EXPECT_EQ(ByteString().size(), 0);
    expectTerminated(ByteString());
    EXPECT_EQ(text(ByteString("ab\0cd")), "ab");
    EXPECT_EQ(ByteString(nullptr).size(), 0);

    // Exactly the limit, terminated: taken whole.
    std::vector<char> big(byteStringLimit + 2, 'x');
    // Indexes 0 to limit - 1 hold text, so the zero stands right after a full-length string.
    big[byteStringLimit] = 0;
    ByteString atLimit(big.data());
    EXPECT_EQ(atLimit.size(), byteStringLimit);
    expectTerminated(atLimit);

    // No zero among the first 16 MiB: cut there, and nothing beyond is read
    // (the zero sits one past the limit, the byte before it is not taken).
    big[byteStringLimit] = 'y';
    big[byteStringLimit + 1] = 0;
    ByteString past(big.data());
    EXPECT_EQ(past.size(), byteStringLimit);
    EXPECT_EQ(past.c_str()[byteStringLimit - 1], 'x');
    expectTerminated(past);
}

TEST(ByteString, CopyAndAssignAreDeep) {
    ByteString a("hello");
    ByteString b(a);
    ByteString c;
    c = a;
    // Changes a after both copies were made; if they shared its buffer, they would now end in "!"
    // too.
    a.append(ByteString("!"));
    EXPECT_EQ(text(b), "hello");
    EXPECT_EQ(text(c), "hello");
    EXPECT_NE(b.c_str(), c.c_str());
    ByteString& self = c;
    // Assigning a string to itself must not release the buffer before it is copied.
    c = self;
    EXPECT_EQ(text(c), "hello");
}

TEST(ByteString, AppendRefusesToPassTheLimit) {
    ByteString a("ab");
    a.append(ByteString());
    EXPECT_EQ(text(a), "ab");
    a.append(ByteString("cd"));
    EXPECT_EQ(text(a), "abcd");
    expectTerminated(a);

    std::vector<char> big(byteStringLimit, 'x');
    big[byteStringLimit - 1] = 0;  // 16,777,215 bytes
    ByteString nearly(big.data());
    ByteString refused(nearly);
    // An append that does not fit is refused whole: the one byte that would still have fitted is
    // not taken either.
    refused.append(ByteString("yz"));  // would be 16,777,217
    EXPECT_EQ(refused.size(), byteStringLimit - 1);
    expectTerminated(refused);
    nearly.append(ByteString("y"));  // exactly 16,777,216
    EXPECT_EQ(nearly.size(), byteStringLimit);
    EXPECT_EQ(nearly.c_str()[byteStringLimit - 1], 'y');
    expectTerminated(nearly);
}

TEST(ByteString, Substring) {
    const ByteString five("abcde");
    struct Case {
        // A count of -1 means up to the end; other negative counts and a start outside the text
        // give an empty string. A count that is too large is cut: from 3 with count 10, two bytes
        // are left, "de".
        int32_t start, count;
        const char* expected;
    } cases[] = {
        {0, -1, "abcde"}, {5, 2, ""}, {-1, 2, ""}, {3, 10, "de"}, {1, 2, "bc"},
        {0, -2, ""},      {2, 0, ""}, {4, -1, "e"}, {0, 2147483647, "abcde"},
    };
    for (const Case& c : cases) {
        ByteString s = five.substring(c.start, c.count);
        EXPECT_EQ(text(s), c.expected) << c.start << "," << c.count;
        expectTerminated(s);
    }
}

TEST(ByteString, TrimsRemoveSpacesOnly) {
    struct Case {
        const char* input;
        const char* left;
        const char* right;
    } cases[] = {
        {"   ", "", ""}, {" a ", "a ", " a"}, {"\ta\t", "\ta\t", "\ta\t"}, {"", "", ""}, {"  x y  ", "x y  ", "  x y"},
    };
    for (const Case& c : cases) {
        // Trimming changes the string in place, so each side needs a copy of its own.
        ByteString l(c.input), r(c.input);
        l.trimLeft();
        r.trimRight();
        EXPECT_EQ(text(l), c.left) << '"' << c.input << '"';
        EXPECT_EQ(text(r), c.right) << '"' << c.input << '"';
        expectTerminated(l);
        expectTerminated(r);
    }
}

TEST(ByteString, LinesSplitAtCrLfAndDropTheByteBeforeALoneLf) {
    struct Case {
        const char* input;
        // One more than the number of CR LF pairs, but 0 for an empty string.
        int32_t count;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 0, {}},
        {"one", 1, {"one"}},
        {"a\r\nbc\r\nd", 3, {"a", "bc", "d"}},
        {"a\r\n", 2, {"a", ""}},
        {"\r\n", 2, {"", ""}},
        // A lone LF ends a line too, and takes the byte before it along; but
        // lineCount counts CR LF pairs only, so later lines are out of reach.
        {"ab\ncd", 1, {"a"}},
        {"ab\ncd\r\nef", 2, {"a", "cd"}},
        {"\nxy\r\nz", 2, {"", "xy"}},
        {"a\rb", 1, {"a\rb"}},
    };
    for (const Case& c : cases) {
        ByteString s(c.input);
        EXPECT_EQ(s.lineCount(), c.count) << c.input;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(text(s.lineAt(static_cast<int32_t>(i))), c.lines[i]) << c.input << " line " << i;
        }
        // The line after the last counted one is empty even where text remains: in "ab\ncd\r\nef"
        // the count is 2, so "ef" is not reached.
        EXPECT_EQ(text(s.lineAt(c.count)), "") << c.input;
        EXPECT_EQ(text(s.lineAt(-1)), "") << c.input;
        expectTerminated(s.lineAt(0));
    }
}

}  // namespace
