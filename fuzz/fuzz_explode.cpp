// Fuzzes Explode (method 6): both dictionary sizes, with and without the literal tree, as
// the input's flags choose (see LegacyFuzzEntry.h).
#include "LegacyFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    legacyfuzz::FuzzEntry entry = legacyfuzz::ParseInput(data, size);
    legacyfuzz::Run(entry, [&](decode::DecodeState& state) { decode::DecodeImploded(state, entry.flags); });
    return 0;
}
