// A fresh folder under the system's temporary folder for one test, removed afterwards
// (read-only files included). Paths are handed out in the platform layer's spelling: UTF-8
// with backslashes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        root_ = std::filesystem::temp_directory_path() /
                ("morvane-streams-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(root_);
    }

    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(root_, ignored);
    }

    // The path of `name` inside the folder, with backslashes.
    std::string PathOf(const std::string& name) const {
        std::string path = ToString((root_ / name).generic_u8string());
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        return path;
    }

    std::filesystem::path NativePath(const std::string& name) const { return root_ / name; }

private:
    static std::string ToString(const std::u8string& text) { return std::string(text.begin(), text.end()); }

    std::filesystem::path root_;
};
