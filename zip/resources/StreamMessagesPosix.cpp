// The stream message table for the POSIX build, which has no resource section: the same
// bytes as the Windows resource, announced to the platform's resource registry at start-up.
// Compiled into every program that links the ZIP component.
#include "platform/Resource.h"

#include <cstdint>
#include <span>

namespace {

constexpr char kStreamMessages[] =
#include "zip/resources/StreamMessages.inc"
    ;

// The literal's closing NUL is not part of the table.
const std::span<const uint8_t> kTableBytes(reinterpret_cast<const uint8_t*>(kStreamMessages),
                                           sizeof kStreamMessages - 1);

const bool kRegistered = [] {
    platform::RegisterProgramResource("S_STRINGTABLE", "S_STREAM", kTableBytes);
    return true;
}();

}  // namespace
