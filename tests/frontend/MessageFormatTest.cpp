// Positional formatting of the profile's messages, with the texts of this product where a
// rule shows in them.
#include <gtest/gtest.h>

#include "profile/MessageFormat.h"

namespace {

// One case: a format string, the arguments given to it and the exact text expected.
struct FormatCase {
    const char* format;
    std::vector<std::string> args;
    const char* expected;
};

class FormatTextTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextTest, ProducesExpectedText) {
    const FormatCase& c = GetParam();
    // The vector is passed as a span, so every argument it holds is visible to FormatText, used or
    // not.
    EXPECT_EQ(FormatText(c.format, std::span<const std::string>(c.args)), c.expected);
}

// Rules shown: %s takes the next argument; %n:s takes index n and the next %s follows with n + 1;
// extra arguments are ignored and missing ones give empty text; %% gives one percent sign; unknown
// or malformed directives stay as written; %S acts like %s; argument text is not scanned again.
INSTANTIATE_TEST_SUITE_P(
    Directives, FormatTextTest,
    ::testing::Values(
        FormatCase{"The %s file is not found.", {"setup.dat2", "system", "Morvane"}, "The setup.dat2 file is not found."},
        FormatCase{"%s and %s", {"a", "b"}, "a and b"},
        FormatCase{"The %1:s %0:s is installed.", {"system", "Morvane"}, "The Morvane system is installed."},
        FormatCase{"%1:s then %s", {"a", "b", "c"}, "b then c"},
        FormatCase{"%3:s %2:s", {"kindAlt", "name", "kind", "name2"}, "name2 kind"},
        FormatCase{"no directive", {"unused"}, "no directive"},
        FormatCase{"100%% sure", {}, "100% sure"},
        FormatCase{"%d and %", {"x"}, "%d and %"},
        FormatCase{"%1s", {"a", "b"}, "%1s"},
        FormatCase{"[%S]", {"upper"}, "[upper]"},
        FormatCase{"missing [%s] [%5:s]", {}, "missing [] []"},
        FormatCase{"%s", {"%s%0:s"}, "%s%0:s"},
        FormatCase{"Выбор %s", {"сред"}, "Выбор сред"}));

// The braced list must give the same result as passing a span, here with two sequential
// directives.
TEST(FormatText, InitializerListFormMatchesSpanForm) {
    EXPECT_EQ(FormatText("Version %s (Build %s)", {"1.1", "05.03.2007"}), "Version 1.1 (Build 05.03.2007)");
}

}  // namespace
