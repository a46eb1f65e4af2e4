// The distribution folder of an end-to-end test, in the system's temporary folder.
#include "SetupFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/Files.h"

namespace e2e {

namespace {

constexpr auto PollInterval = std::chrono::milliseconds(50);

std::filesystem::path PathOf(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path UniqueFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::filesystem::temp_directory_path() /
           ("morvane-e2e-" + std::to_string(stamp) + "-" + std::to_string(counter++));
}

std::uint32_t DosDateTime(int year, int month, int day) {
    const std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) |
                               (static_cast<std::uint32_t>(month) << 5) | static_cast<std::uint32_t>(day);
    const std::uint32_t noon = 12u << 11;
    return (date << 16) | noon;
}

}  // namespace

SetupFolder::SetupFolder() : folder_(UniqueFolder()) {
    static std::once_flag screenPrepared;
    std::call_once(screenPrepared, platform::driver::UseUnmanagedWindowsUnderWine);
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(PathOf(MORVANE_SETUP_EXE), folder_ / "setup.exe");
}

SetupFolder::~SetupFolder() {
    program_.reset();
    std::error_code ignored;
    for (int attempt = 0; attempt < 20 && std::filesystem::exists(folder_, ignored); ++attempt) {
        std::filesystem::remove_all(folder_, ignored);
        if (ignored) std::this_thread::sleep_for(PollInterval);
    }
}

void SetupFolder::WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream out(folder_ / PathOf(name), std::ios::binary);
    out << content;
}

void SetupFolder::WritePayloadPart(const std::string& name, int year, int month, int day) const {
    WriteFile(name, "payload");
    const std::string path = Utf8Of(folder_ / PathOf(name));
    ASSERT_TRUE(platform::FileSetDate(path, DosDateTime(year, month, day)));
}

platform::driver::TProgram& SetupFolder::Start() {
    program_ = std::make_unique<platform::driver::TProgram>(Utf8Of(folder_ / "setup.exe"));
    return *program_;
}

Window SetupFolder::VisibleMainWindow() {
    const auto window = WaitForVisibleWindow(MainWindowClass);
    if (!window) ADD_FAILURE() << "the main window did not appear";
    return window.value_or(nullptr);
}

Window SetupFolder::WaitForMessageBox() {
    const auto box = WaitForVisibleWindow(MessageBoxClass);
    if (!box) ADD_FAILURE() << "no message box appeared";
    return box.value_or(nullptr);
}

std::optional<Window> SetupFolder::WaitForVisibleWindow(const std::string& className) {
    const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
    while (std::chrono::steady_clock::now() < deadline && program_->Running()) {
        const auto windows = program_->VisibleWindows(className);
        if (!windows.empty()) return windows.front();
        std::this_thread::sleep_for(PollInterval);
    }
    return std::nullopt;
}

std::optional<Window> SetupFolder::WaitForVisibleWindowWithText(const std::string& className,
                                                                const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
    while (std::chrono::steady_clock::now() < deadline && program_->Running()) {
        for (Window window : program_->VisibleWindows(className)) {
            if (platform::driver::MessageBoxText(window) == text) return window;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    return std::nullopt;
}

void SetupFolder::WaitUntilHidden(Window window) {
    const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
    while (platform::driver::Exists(window) && platform::driver::IsVisible(window)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "the window stayed visible";
            return;
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

void SetupFolder::WaitUntilGone(Window window) {
    const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
    while (platform::driver::Exists(window)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "the window stayed";
            return;
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

bool SetupFolder::EndsNormally() {
    const auto code = program_->WaitForExit(WindowTimeout);
    return code && *code == 0;
}

}  // namespace e2e
