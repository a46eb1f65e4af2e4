// The stream message table as the program carries it: every text, the empty text for
// numbers it does not hold, names without regard to case, and the error for a missing table.
#include "platform/Exceptions.h"
#include "zip/StringResource.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(StreamMessageTable, HoldsTheTextsOfTheStreams) {
    const std::vector<std::pair<int16_t, std::string>> table = {
        {smSeekError, "Seek error"},
        {smInvalidSeekOrigin, "Invalid seek origin (%d)"},
        {smPutbackOverflow, "Putback overflow"},
        {smCannotFindResource, "Cannot find resource"},
        {smCannotAccessResource, "Cannot access resource"},
        {smSeekPastEndOfResource, "Seek past end of resource stream"},
        {smCannotWriteToResource, "Cannot write to a resource stream"},
    };
    for (const auto& [number, text] : table) {
        EXPECT_EQ(LoadResourceString(kStreamMessageTable, number), text) << number;
    }
}

TEST(StreamMessageTable, NumbersItDoesNotHoldGiveEmptyTexts) {
    for (const int16_t number : {0, 8, -1, 1000}) {
        EXPECT_EQ(LoadResourceString(kStreamMessageTable, number), "") << number;
    }
}

TEST(StreamMessageTable, TableNamesIgnoreCase) {
    EXPECT_EQ(LoadResourceString("s_Stream", smSeekError), "Seek error");
}

TEST(StreamMessageTable, FormatsTheNumberIntoItsText) {
    EXPECT_EQ(FormatResourceString(kStreamMessageTable, smInvalidSeekOrigin, -7),
              "Invalid seek origin (-7)");
}

TEST(StreamMessageTable, AMissingTableIsAnError) {
    try {
        LoadResourceString("S_NOSUCHTABLE", 1);
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "No such string resource: S_NOSUCHTABLE");
    }
}

}  // namespace
