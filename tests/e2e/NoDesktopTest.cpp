// A silent installation and a silent removal where no window can be made: Wine with no X
// display, as a deployment tool that runs setup.exe without a desktop session starts it.
// Nothing of either run may depend on a window: the destination, the environments and the
// answers come from the command line and the profile.
#include <gtest/gtest.h>

#include "InstallRun.h"
#include "engine/ExitCodes.h"
#include "platform/FormDriver.h"
#include "platform/ProcessControl.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace e2e;

constexpr auto SilentRunTimeout = std::chrono::seconds(120);

class NoDesktopTest : public InstallRun {
protected:
    NoDesktopTest() : display_(platform::EnvironmentValue("DISPLAY")) {
        folder.CopyPayload("product.dat", "setup.dat");
    }
    ~NoDesktopTest() override { platform::SetEnvironmentValue("DISPLAY", display_); }

    std::string display_;
};

TEST_F(NoDesktopTest, SilentInstallationAndRemovalNeedNoDisplay) {
    platform::SetEnvironmentValue("DISPLAY", "");
    folder.Start("/S /D=" + installDir);
    ASSERT_TRUE(folder.EndsNormally());
    EXPECT_EQ(folder.ExitCode(), std::optional<std::uint32_t>(ExitSuccess));
    EXPECT_TRUE(testsupport::IsFile(Installed("ZI4Morvane.exe")));
    EXPECT_TRUE(testsupport::IsFile(Installed("TEACHER\\NOTES.TXT")));
    EXPECT_TRUE(testsupport::IsFile(Installed("VB6\\VBTOOLS.TXT"))) << "the environments start-up checks";

    platform::driver::TProgram uninstaller(MORVANE_REMVALO_EXE,
                                           "/S \"" + Installed(std::string("UNINST\\") + LogName) + "\"");
    EXPECT_EQ(uninstaller.WaitForExit(SilentRunTimeout), std::optional<std::uint32_t>(ExitSuccess));
    EXPECT_FALSE(testsupport::IsFolder(installDir));
}

}  // namespace
