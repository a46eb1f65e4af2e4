// No shell to start programs through on POSIX: the post-install program is a Windows matter.
#include "platform/ProgramStart.h"

namespace platform {

bool RunProgram(const std::string&, const std::string&, const std::string&, int) { return false; }

}  // namespace platform
