// The paragraph re-flow of readme.txt and license.txt.
#include <gtest/gtest.h>

#include "profile/TextReflow.h"

namespace {

using Lines = std::vector<std::string>;

// Each case pairs a file's raw text with the lines ReflowParagraphs must return; name becomes the
// test's name suffix, so it has to be a valid identifier.
struct ReflowCase {
    const char* name;
    std::string content;
    Lines shown;
};

class ReflowTest : public ::testing::TestWithParam<ReflowCase> {};

// The whole returned vector is compared, so an extra trailing empty line fails a case as surely as
// a wrong join.
TEST_P(ReflowTest, JoinsTheLinesOfEachParagraph) { EXPECT_EQ(ReflowParagraphs(GetParam().content), GetParam().shown); }

// The cases mix CRLF and LF files: empty lines stay as their own entries, a line of only spaces
// does not break the paragraph ("a  b"), a Ctrl-Z byte drops everything after it, and a CR not
// followed by LF stays inside the line.
INSTANTIATE_TEST_SUITE_P(
    Files, ReflowTest,
    ::testing::Values(
        ReflowCase{"HardWrappedLines", "  First line\r\n   goes on\r\nand ends.\r\n", {"  First line goes on and ends."}},
        ReflowCase{"EmptyLinesStay", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
        ReflowCase{"BlankLineContinues", "a\r\n   \r\nb\r\n", {"a  b"}},
        ReflowCase{"ListItems", "- first item\r\n  continued\r\n- second item\r\n",
                   {"- first item continued", "- second item"}},
        ReflowCase{"StarItemAfterBlanks", "text\r\n   * item\r\n", {"text", "   * item"}},
        ReflowCase{"CopyrightInAnyCase", "Program text\ncopyright 2007 X\nCOPYRIGHT again\n",
                   {"Program text", "copyright 2007 X", "COPYRIGHT again"}},
        ReflowCase{"NoFinalLineBreak", "one\ntwo", {"one two"}},
        ReflowCase{"EmptyFile", "", {}},
        ReflowCase{"CtrlZEndsTheText", "kept\r\n\x1A" "dropped\r\n", {"kept"}},
        ReflowCase{"LoneCarriageReturnStaysInTheLine", "a\rb\nc\n", {"a\rb c"}},
        ReflowCase{"ParagraphAfterEmptyLineKeepsIndent", "a\n\n  b\n c\n", {"a", "", "  b c"}}),
    [](const ::testing::TestParamInfo<ReflowCase>& info) { return std::string(info.param.name); });

// Lines end only at LF, with a CR just before it dropped; a final LF adds no empty line, so "\n"
// gives one empty line and "a\n" gives just "a".
TEST(SplitTextLines, EndsLinesAtLineFeeds) {
    EXPECT_EQ(SplitTextLines("a\r\nb\n\nc"), (Lines{"a", "b", "", "c"}));
    EXPECT_EQ(SplitTextLines("a\n"), (Lines{"a"}));
    EXPECT_EQ(SplitTextLines("\n"), (Lines{""}));
}

}  // namespace
