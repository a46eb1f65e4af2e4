// The test builds' way to stop a program the hard way at a moment of their choosing: the
// value of an environment variable, and an immediate end of the own process, with no
// cleanup of any kind (TerminateProcess on Windows, SIGKILL on POSIX), as a deployment
// tool's time-out or a power cut would end it.
#pragma once

#include <string>

namespace platform {

// The variable's value; empty when it is not set.
std::string EnvironmentValue(const std::string& name);
// Sets the variable for this process and the programs it starts; an empty value removes it.
void SetEnvironmentValue(const std::string& name, const std::string& value);
[[noreturn]] void KillThisProcess();

}  // namespace platform
