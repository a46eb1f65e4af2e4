// Fuzzes Unreduce (methods 2 to 5): the factor comes from the local header's method when
// the input has one, else from the low two bits of the parameter byte (see
// LegacyFuzzEntry.h).
#include "LegacyFuzzEntry.h"

namespace {

constexpr uint16_t FirstReduceMethod = 2;
constexpr uint16_t LastReduceMethod = 5;

int FactorOf(const legacyfuzz::FuzzEntry& entry) {
    if (entry.method >= FirstReduceMethod && entry.method <= LastReduceMethod) return entry.method - 1;
    return 1 + (entry.flags & 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    legacyfuzz::FuzzEntry entry = legacyfuzz::ParseInput(data, size);
    int factor = FactorOf(entry);
    legacyfuzz::Run(entry, [factor](decode::DecodeState& state) { decode::DecodeReduced(state, factor); });
    return 0;
}
