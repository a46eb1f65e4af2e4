// The helpers of TestSupport.h.
#include "TestSupport.h"

#include "zip/decode/Crypt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace ziptest {

std::string TestData(const std::string& relative) {
    return std::string(MORVANE_TESTDATA) + "\\" + relative;
}

std::string Fixture(const std::string& name) { return std::string(MORVANE_FIXTURES) + "\\" + name; }

fs::path Native(const std::string& path) {
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return fs::path(slashed);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(Native(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(Native(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool IsFile(const std::string& path) { return fs::is_regular_file(Native(path)); }
bool IsFolder(const std::string& path) { return fs::is_directory(Native(path)); }

// --- message boxes -------------------------------------------------------------------------

namespace {

platform::MessageResult messageAnswer = platform::mrNone;

platform::MessageResult FirstButton(platform::MessageButtons buttons) {
    switch (buttons) {
        case platform::MessageButtons::YesNo: return platform::mrYes;
        case platform::MessageButtons::RetryIgnore: return platform::mrRetry;
        case platform::MessageButtons::Ok:
        case platform::MessageButtons::OkCancel: break;
    }
    return platform::mrOk;
}

class QuietMessageBoxes : public ::testing::Environment {
public:
    void SetUp() override {
        platform::SetMessageBoxHandler([](const std::string& text, const std::string& caption,
                                          platform::MessageButtons buttons, platform::MessageKind) {
            ShownMessages().push_back({text, caption});
            return messageAnswer != platform::mrNone ? messageAnswer : FirstButton(buttons);
        });
    }
};

[[maybe_unused]] ::testing::Environment* const quietMessageBoxes =
    ::testing::AddGlobalTestEnvironment(new QuietMessageBoxes);

}  // namespace

std::vector<ShownMessage>& ShownMessages() {
    static std::vector<ShownMessage> shown;
    return shown;
}

void AnswerMessageBoxesWith(platform::MessageResult answer) { messageAnswer = answer; }

void ResetMessageBoxes() {
    ShownMessages().clear();
    messageAnswer = platform::mrNone;
}

// --- TempFolder ----------------------------------------------------------------------------

TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() /
                            ("morvane-zip-" + std::to_string(random()) + "-" +
                             std::to_string(counter++));
    fs::create_directories(folder);
    path_ = folder.string();
}

TempFolder::~TempFolder() {
    std::error_code error;
    const fs::path root = Native(path_);
    // Extracted files may be read-only: make everything writable so that it can go.
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(root, error);
}

// --- MemoryStream --------------------------------------------------------------------------

int32_t MemoryStream::Read(void* buffer, int32_t count) {
    const int64_t size = static_cast<int64_t>(bytes_.size());
    const int64_t available = std::max<int64_t>(0, size - position_);
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(count, available));
    if (n > 0) std::copy_n(bytes_.data() + position_, n, static_cast<char*>(buffer));
    position_ += n;
    return n;
}

int32_t MemoryStream::Write(const void* buffer, int32_t count) {
    const size_t end = static_cast<size_t>(position_) + static_cast<size_t>(count);
    if (bytes_.size() < end) bytes_.resize(end);
    std::copy_n(static_cast<const char*>(buffer), count, bytes_.data() + position_);
    position_ += count;
    return count;
}

int64_t MemoryStream::Seek(int64_t offset, int origin) {
    const int64_t base = origin == soCurrent ? position_
                         : origin == soEnd   ? static_cast<int64_t>(bytes_.size())
                                             : 0;
    position_ = std::max<int64_t>(0, base + offset);
    return position_;
}

// --- BuildStoredZip ------------------------------------------------------------------------

namespace {

void Put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

uint32_t Crc32(const std::string& data) {
    return ~decode::AddToCRC(0xFFFFFFFF, reinterpret_cast<const uint8_t*>(data.data()),
                             data.size());
}

}  // namespace

std::string BuildStoredZip(const std::vector<TinyEntry>& entries, const std::string& comment) {
    std::string archive;
    std::string central;
    for (const TinyEntry& e : entries) {
        const uint32_t offset = static_cast<uint32_t>(archive.size());
        const uint32_t crc = Crc32(e.data);
        const auto size = static_cast<uint32_t>(e.data.size());
        Put32(archive, 0x04034b50);
        Put16(archive, 10);
        Put16(archive, e.flags);
        Put16(archive, e.method);
        Put32(archive, e.dosDateTime);
        Put32(archive, crc);
        Put32(archive, size);
        Put32(archive, size);
        Put16(archive, static_cast<uint32_t>(e.name.size()));
        Put16(archive, 0);
        archive += e.name;
        archive += e.data;

        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 10);
        Put16(central, e.flags);
        Put16(central, e.method);
        Put32(central, e.dosDateTime);
        Put32(central, crc);
        Put32(central, size);
        Put32(central, size);
        Put16(central, static_cast<uint32_t>(e.name.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, e.externalAttributes);
        Put32(central, offset);
        central += e.name;
    }
    const auto centralOffset = static_cast<uint32_t>(archive.size());
    archive += central;
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<uint32_t>(entries.size()));
    Put16(archive, static_cast<uint32_t>(entries.size()));
    Put32(archive, static_cast<uint32_t>(central.size()));
    Put32(archive, centralOffset);
    Put16(archive, static_cast<uint32_t>(comment.size()));
    archive += comment;
    return archive;
}

}  // namespace ziptest
