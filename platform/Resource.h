// Raw data of a resource in the program's own file (the string tables of the streams).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Empty span when there is no such resource.
std::span<const uint8_t> FindProgramResource(const std::string& type, const std::string& name);

// POSIX build only: a program has no resource section there, so the resources compiled
// into it announce themselves here while the program starts. The data must live as long
// as the program. Names and types compare without regard to the case of ASCII letters,
// as Windows compares them.
void RegisterProgramResource(const std::string& type, const std::string& name,
                             std::span<const uint8_t> data);

}  // namespace platform
