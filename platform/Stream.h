// The abstract byte stream that files, buffers and sinks share: read, write and seek with the
// three classic origins. Position and Size are computed through Seek.
#pragma once

#include <cstdint>

enum SeekOrigin : int { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;
    virtual int32_t Read(void* buffer, int32_t count) = 0;         // bytes delivered
    virtual int32_t Write(const void* buffer, int32_t count) = 0;  // bytes accepted
    virtual int64_t Seek(int64_t offset, int origin) = 0;          // new position

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t position) { Seek(position, soBeginning); }
    int64_t Size() {
        int64_t here = Seek(0, soCurrent);
        int64_t end = Seek(0, soEnd);
        Seek(here, soBeginning);
        return end;
    }
};
