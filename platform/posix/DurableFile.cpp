// TDurableFile on a POSIX file descriptor: each Append is one series of write calls, Flush
// is fsync. POSIX has no sharing rules on open files, so no run is ever seen as live here.
#include "platform/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/PosixPath.h"

namespace platform {

struct TDurableFile::Handle {
    int descriptor = -1;
    ~Handle() {
        if (descriptor >= 0) close(descriptor);
    }
};

TDurableFile::TDurableFile() : handle_(std::make_unique<Handle>()) {}
TDurableFile::~TDurableFile() = default;

bool TDurableFile::Create(const std::string& path) {
    Close();
    handle_->descriptor = open(posix::ToSystemPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return IsOpen();
}

bool TDurableFile::IsOpen() const { return handle_->descriptor >= 0; }

bool TDurableFile::Append(std::string_view bytes) {
    if (!IsOpen()) return false;
    while (!bytes.empty()) {
        const ssize_t written = write(handle_->descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool TDurableFile::Flush() { return IsOpen() && fsync(handle_->descriptor) == 0; }

void TDurableFile::Close() {
    if (!IsOpen()) return;
    close(handle_->descriptor);
    handle_->descriptor = -1;
}

bool FileHeldByLiveRun(const std::string&) { return false; }

}  // namespace platform
