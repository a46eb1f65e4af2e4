// Fuzzes Inflate (method 8): whatever the bytes, decoding must end without a crash or a
// hang and without writing more than the entry's stated size. The input is a local header
// with its data, as in the seed archives, or parameter bytes and data (LegacyFuzzEntry.h).
#include "LegacyFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    legacyfuzz::FuzzEntry entry = legacyfuzz::ParseInput(data, size);
    legacyfuzz::Run(entry, [](decode::DecodeState& state) { decode::DecodeDeflated(state); });
    return 0;
}
