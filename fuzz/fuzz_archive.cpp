// Fuzzes the archive directory reader and the whole extraction path behind it: the input is
// written to a file and opened as an archive (a damaged one is rebuilt from its local headers),
// its names and comments are read, and every entry is decoded and CRC-checked in test mode.
// No crash, hang or sanitizer report may come of any input.
#include "platform/Exceptions.h"
#include "platform/Ui.h"
#include "zip/VCLUnZip.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace {

const std::string& ScratchArchive() {
    static const std::string path = [] {
        std::random_device random;
        return (std::filesystem::temp_directory_path() /
                ("morvane-fuzz-" + std::to_string(random()) + ".zip")).string();
    }();
    return path;
}

void WriteScratch(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(ScratchArchive().c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

void ReadEverything(TVCLUnZip& zip) {
    zip.OpenZip();
    for (int i = 0; i < zip.Count(); ++i) {
        zip.FullName(i);
        zip.FileComment(i);
    }
    zip.ZipComment();
    zip.UnZip();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::SetMessageBoxHandler([](const std::string&, const std::string&, platform::MessageButtons,
                                          platform::MessageKind) { return platform::mrCancel; });
        return true;
    }();
    (void)quiet;
    WriteScratch(data, size);
    TVCLUnZip zip;
    zip.TestMode = true;
    zip.DoAll = true;
    zip.RecreateDirs = true;
    zip.DoProcessMessages = false;
    zip.IncompleteZipMode = izAssumeBad;
    zip.Password = "fuzz";
    zip.SetDestDir(std::filesystem::temp_directory_path().string());
    zip.SetZipName(ScratchArchive());
    try {
        ReadEverything(zip);
    } catch (const Exception&) {
        // damaged archives end in the component's exceptions: that is their specified result
    }
    return 0;
}
