// Writes the crafted archives of CraftedArchives.h into a folder, for mvunzip's test and the
// fuzzers' seed corpus, or the large descriptor-less archive of the benchmark into a file.
//
//   craft_zips FOLDER                          every crafted archive, by its name
//   craft_zips --descriptorless FILE N SIZE    N entries of SIZE bytes without descriptors
#include "CraftedArchives.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out) return true;
    std::fprintf(stderr, "craft_zips: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--descriptorless")
        return WriteFile(argv[2], crafted::DescriptorlessArchive(std::atoi(argv[3]), std::atoi(argv[4]))) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: craft_zips FOLDER | craft_zips --descriptorless FILE ENTRIES SIZE\n");
        return 2;
    }
    for (const crafted::CraftedArchive& archive : crafted::CraftedArchives())
        if (!WriteFile(std::string(argv[1]) + "/" + archive.name, archive.bytes)) return 1;
    return 0;
}
