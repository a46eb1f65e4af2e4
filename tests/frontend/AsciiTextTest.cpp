// The byte-wise text rules: trimming of blanks and controls, and ASCII letter case that
// leaves the bytes of other letters alone.
#include "profile/AsciiText.h"

#include <gtest/gtest.h>

namespace {

TEST(TrimBlanksAndControls, RemovesEveryCodeUpTo32AtBothEnds) {
    EXPECT_EQ(TrimBlanksAndControls(" \t\r\n/a b\x01 "), "/a b");
    EXPECT_EQ(TrimBlanksAndControls("  \t "), "");
    EXPECT_EQ(TrimBlanksAndControls(""), "");
}

TEST(AsciiCase, FoldsOnlyTheLettersAToZ) {
    EXPECT_EQ(AsciiUpperCase("system\\x.dll"), "SYSTEM\\X.DLL");
    EXPECT_EQ(AsciiUpperCase("caf\xC3\xA9"), "CAF\xC3\xA9");
    EXPECT_TRUE(StartsWithIgnoringAsciiCase("System\\x", "SYSTEM\\"));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase("SYSTEM", "SYSTEM\\"));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase("\xC3\xA9", "\xC3\x89"));
}

}  // namespace
