// Environment and the hard end of the process on POSIX.
#include "platform/ProcessControl.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::string EnvironmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

void SetEnvironmentValue(const std::string& name, const std::string& value) {
    if (value.empty()) {
        unsetenv(name.c_str());
    } else {
        setenv(name.c_str(), value.c_str(), 1);
    }
}

void KillThisProcess() {
    kill(getpid(), SIGKILL);
    std::abort();  // not reached
}

}  // namespace platform
