// Raw data of a resource in the program's own file (the string tables of the streams).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Empty span when there is no such resource.
std::span<const uint8_t> FindProgramResource(const std::string& type, const std::string& name);

}  // namespace platform
