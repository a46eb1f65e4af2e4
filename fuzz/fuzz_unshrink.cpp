// Fuzzes Unshrink (method 1): any input is a stream of LZW codes (see LegacyFuzzEntry.h).
#include "LegacyFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    legacyfuzz::FuzzEntry entry = legacyfuzz::ParseInput(data, size);
    legacyfuzz::Run(entry, [](decode::DecodeState& state) { decode::DecodeShrunk(state); });
    return 0;
}
