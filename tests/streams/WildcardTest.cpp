// The wildcard matcher against a table of patterns and paths: stars, question marks, sets
// and star sets, case, malformed patterns, and the result code of each way to fail.
#include "zip/Wildcard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WildcardCase {
    std::string pattern;
    std::string text;
    WildcardCode expected;
};

void PrintTo(const WildcardCase& c, std::ostream* out) {
    *out << "\"" << c.pattern << "\" on \"" << c.text << "\"";
}

class WildcardTable : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardTable, GivesTheExpectedCode) {
    const WildcardCase& c = GetParam();
    EXPECT_EQ(Match(c.pattern, c.text), c.expected);
    EXPECT_EQ(IsMatch(c.pattern, c.text), c.expected == WildcardCode::Match);
}

constexpr WildcardCode kMatch = WildcardCode::Match;
constexpr WildcardCode kTextLeft = WildcardCode::TextLeft;
constexpr WildcardCode kAbort = WildcardCode::Abort;
constexpr WildcardCode kSetMismatch = WildcardCode::SetMismatch;
constexpr WildcardCode kLiteral = WildcardCode::LiteralMismatch;
constexpr WildcardCode kBad = WildcardCode::BadPattern;

INSTANTIATE_TEST_SUITE_P(Stars, WildcardTable, ::testing::Values(
    WildcardCase{"*", "", kMatch},
    WildcardCase{"*", "docs\\sub\\any.file", kMatch},
    WildcardCase{"*.txt", "readme.txt", kMatch},
    WildcardCase{"*.txt", "docs\\readme.TXT", kMatch},
    WildcardCase{"*.tx", "readme.txt", kAbort},
    WildcardCase{"docs\\*", "docs\\a.txt", kMatch},
    WildcardCase{"docs\\*", "docs\\deep\\er\\a.txt", kMatch},
    WildcardCase{"docs\\*", "docs\\", kMatch},
    WildcardCase{"docs\\*", "other\\a.txt", kLiteral},
    WildcardCase{"a*b*c", "aXXbYYc", kMatch},
    WildcardCase{"a*b*c", "aXXbYY", kAbort},
    WildcardCase{"**", "", kAbort},
    WildcardCase{"**", "abc", kMatch}));

INSTANTIATE_TEST_SUITE_P(QuestionMarks, WildcardTable, ::testing::Values(
    WildcardCase{"?", "a", kMatch},
    WildcardCase{"?", "", kAbort},
    WildcardCase{"?", "ab", kTextLeft},
    WildcardCase{"*?", "a", kMatch},
    WildcardCase{"*?", "a\\long\\path", kMatch},
    WildcardCase{"*?", "", kAbort},
    WildcardCase{"*??", "a", kAbort},
    WildcardCase{"a?c", "abc", kMatch},
    WildcardCase{"a?c", "abd", kLiteral}));

INSTANTIATE_TEST_SUITE_P(Sets, WildcardTable, ::testing::Values(
    WildcardCase{"<a-c>*", "apple", kMatch},
    WildcardCase{"<a-c>*", "Cherry", kMatch},
    WildcardCase{"<a-c>*", "date", kSetMismatch},
    WildcardCase{"<!a-c>*", "date", kMatch},
    WildcardCase{"<^a-c>*", "apple", kSetMismatch},
    WildcardCase{"<xyz>.txt", "y.txt", kMatch},
    WildcardCase{"<c-a>", "b", kSetMismatch},  // a range written high to low accepts nothing
    WildcardCase{"<[]>", "[", kMatch},         // brackets are ordinary characters
    WildcardCase{"[a]", "a", kLiteral}));

INSTANTIATE_TEST_SUITE_P(StarSets, WildcardTable, ::testing::Values(
    WildcardCase{"x*<0-9>", "x1", kMatch},
    WildcardCase{"x*<0-9>", "x12", kMatch},
    WildcardCase{"x*<0-9>", "x", kAbort},
    WildcardCase{"x*<0-9>", "x1a", kAbort},
    WildcardCase{"*<0-9>.log", ".log", kMatch},  // before more pattern the run may be empty
    WildcardCase{"*<0-9>.log", "2024.log", kMatch},
    WildcardCase{"*<0-9>.log", "v2.log", kAbort},
    WildcardCase{"*<!\\>.txt", "a.txt", kMatch},  // no folder crossing
    WildcardCase{"*<!\\>.txt", "d\\a.txt", kAbort},
    // Each star keeps its own set: the first one may absorb "x" and digits, whatever the
    // second one (tried at the first "x") may absorb.
    WildcardCase{"*<0-9x>x*<a-z>y", "1x5xay", kMatch}));

INSTANTIATE_TEST_SUITE_P(Malformed, WildcardTable, ::testing::Values(
    WildcardCase{"<>*", "a", kBad},
    WildcardCase{"<!>*", "a", kBad},
    WildcardCase{"<a-", "a", kBad},
    WildcardCase{"<a->", "a", kBad},
    WildcardCase{"<abc", "z", kBad},
    WildcardCase{"x*<0-9", "x1", kBad}));

INSTANTIATE_TEST_SUITE_P(EmptyAndCase, WildcardTable, ::testing::Values(
    WildcardCase{"", "", kMatch},
    WildcardCase{"", "a", kTextLeft},
    WildcardCase{"README.TXT", "readme.txt", kMatch},
    // Only ASCII letters fold: upper-case Cyrillic stays apart from lower-case Cyrillic.
    WildcardCase{"\xD0\x94\xD0\x90", "\xD0\xB4\xD0\xB0", kLiteral},
    WildcardCase{"\xD0\xB4*", "\xD0\xB4\xD0\xB0", kMatch}));

TEST(WildcardAfterStar, MatchesTheRestOfThePatternSomewhereInTheText) {
    EXPECT_EQ(MatchAfterStar(".txt", "readme.txt"), WildcardCode::Match);
    EXPECT_EQ(MatchAfterStar("", "anything"), WildcardCode::Match);
    EXPECT_EQ(MatchAfterStar(".txt", "readme.doc"), WildcardCode::Abort);
    EXPECT_EQ(MatchAfterStar("??", "a"), WildcardCode::Abort);
}

}  // namespace
