// The program's resources on POSIX: a registry that the resource sources compiled into the
// program fill while it starts (see zip/resources), looked up by type and name.
#include "platform/Resource.h"

#include <algorithm>
#include <map>
#include <utility>

namespace platform {
namespace {

std::string UpperAscii(const std::string& text) {
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    });
    return upper;
}

using ResourceKey = std::pair<std::string, std::string>;  // type, name; both upper case

// Built on first use, so that registrations from static initialisers of any order work.
std::map<ResourceKey, std::span<const uint8_t>>& Registry() {
    static std::map<ResourceKey, std::span<const uint8_t>> resources;
    return resources;
}

}  // namespace

void RegisterProgramResource(const std::string& type, const std::string& name,
                             std::span<const uint8_t> data) {
    Registry()[{UpperAscii(type), UpperAscii(name)}] = data;
}

std::span<const uint8_t> FindProgramResource(const std::string& type, const std::string& name) {
    const auto found = Registry().find({UpperAscii(type), UpperAscii(name)});
    if (found == Registry().end()) return {};
    return found->second;
}

}  // namespace platform
