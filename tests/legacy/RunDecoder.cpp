// See RunDecoder.h.
#include "RunDecoder.h"

#include "platform/MemoryStream.h"
#include "zip/ZipExceptions.h"
#include "zip/decode/DecodeState.h"

#include <cstring>
#include <stdexcept>

namespace {

// Host hooks that do nothing, and NextPart offers no further stream, so the one memory stream is
// the whole input.
class QuietHost : public decode::DecodeHost {
public:
    void BeforeRefill() override {}
    TStream* NextPart() override { return nullptr; }
    void ChunkWritten(int32_t, int64_t) override {}
};

// The entry's destination: keeps the bytes and the size of every write, in order.
class RecordingOutput : public TMemoryStream {
public:
    // Records each count before passing the bytes on, giving RealArchiveTest the sizes of the
    // chunks in order.
    int32_t Write(const void* buffer, int32_t count) override {
        writes.push_back(count);
        return TMemoryStream::Write(buffer, count);
    }
    std::vector<int32_t> writes;
};

void Dispatch(decode::DecodeState& state, uint16_t method, uint16_t flags) {
    if (method == MethodShrunk) {
        decode::DecodeShrunk(state);
    } else if (method >= MethodReducedFirst && method <= MethodReducedLast) {
        // method - 1 is the reduction factor, e.g. method 2 gives factor 1.
        decode::DecodeReduced(state, method - 1);
    } else if (method == MethodImploded) {
        decode::DecodeImploded(state, flags);
    } else {
        throw std::invalid_argument("not a pre-Deflate method");
    }
}

}  // namespace

DecodeResult RunDecoder(const DecodeRequest& request) {
    QuietHost host;
    TMemoryStream input(request.data);
    RecordingOutput output;
    decode::DecodeState state;
    // Only the first WindowBlockSize bytes are filled, to stand for what a previous entry left.
    if (request.windowFill) std::memset(state.Window.get(), *request.windowFill, decode::WindowBlockSize);
    state.Host = &host;
    // The whole data vector counts as the entry's compressed size.
    state.ResetForEntry(&input, &output, static_cast<uint32_t>(request.data.size()),
                        request.uncompressedSize, false);
    DecodeResult result;
    // Only the size check's exception is caught and recorded; any other exception reaches the
    // test.
    try {
        Dispatch(state, request.method, request.flags);
    } catch (const EBiggerThanUncompressed&) {
        result.refusedAsTooBig = true;
    }
    result.output = std::move(output.Data());
    result.writes = std::move(output.writes);
    // The complement of the running value is what is compared with the entries' stored CRCs.
    result.crc = ~state.RunningCRC;
    return result;
}
