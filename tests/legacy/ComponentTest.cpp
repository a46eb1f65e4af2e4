// The shared legacy archives through the extraction component in test mode: every entry of
// every method reaches its decoder and passes the CRC check (no entry goes to the unknown
// method path).
#include "tests/support/ArchiveEntries.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestNames.h"
#include "zip/VCLUnZip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testsupport;

class ComponentOnLegacyArchive : public testing::TestWithParam<std::string> {};

TEST_P(ComponentOnLegacyArchive, TestsEveryEntryGood) {
    TVCLUnZip unzip;
    unzip.TestMode = true;
    unzip.DoAll = true;
    int badCRC = 0;
    unzip.OnBadCRC = [&](TVCLUnZip&, uint32_t, uint32_t, int) { ++badCRC; };
    std::string archive = TestDataPath("legacy\\" + GetParam());
    unzip.SetZipName(archive);
    EXPECT_EQ(unzip.UnZip(), static_cast<int>(ReadArchiveEntries(archive).size()));
    EXPECT_EQ(badCRC, 0);
}

INSTANTIATE_TEST_SUITE_P(SharedTestData, ComponentOnLegacyArchive,
                         testing::Values("HWSHRINK.ZIP", "HWREDUCE.ZIP", "HWIMPODE.ZIP", "sd-shrink.zip",
                                         "sd-reduce1.zip", "sd-reduce2.zip", "sd-reduce3.zip", "sd-reduce4.zip",
                                         "sd-implode.zip", "sd-implode8n.zip", "sd-implode4k.zip",
                                         "sd-implode4n.zip"),
                         [](const testing::TestParamInfo<std::string>& info) { return Identifier(info.param); });

}  // namespace
