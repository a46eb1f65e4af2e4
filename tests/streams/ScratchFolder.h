// A test fixture with a fresh temporary folder of its own, removed afterwards. Paths are
// handed out in the platform layer's spelling (UTF-8 with backslashes) and, for checks
// through the standard library, as native paths.
#pragma once

#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ScratchFolderTest : public ::testing::Test {
protected:
    // The path of `name` inside the folder.
    std::string PathOf(const std::string& name) const { return folder_ / name; }
    std::filesystem::path NativePath(const std::string& name) const { return testsupport::Native(PathOf(name)); }

private:
    testsupport::TempFolder folder_;
};
