// The hooks of mvpack's test build, steered by the environment (see TestHooks.h).
#include "TestHooks.h"

#include "platform/Interrupts.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The variable holds POINT:die or POINT:wait, and only the point whose name matches exactly stops.
constexpr const char* StopVariable = "MVPACK_TEST_STOP";
constexpr const char* FailRenamesVariable = "MVPACK_TEST_FAIL_RENAMES";
constexpr int KilledExitCode = 9;
constexpr auto WaitStep = std::chrono::milliseconds(10);

// An unset variable reads as empty, which matches no point and no rename number.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

void TestPoint(const char* name) {
    const std::string stop = Variable(StopVariable);
    const std::string point = name;
    // std::_Exit skips destructors, atexit handlers and stdio flushing, so files stay as a kill
    // leaves them.
    if (stop == point + ":die") std::_Exit(KilledExitCode);
    if (stop != point + ":wait") return;
    std::fprintf(stderr, "mvpack: test: waiting at %s\n", name);
    // Flushed so a waiting test sees the line before the loop begins.
    std::fflush(stderr);
    while (!platform::InterruptRequested()) std::this_thread::sleep_for(WaitStep);
}

bool TestRenameFails(int number) {
    std::istringstream list(Variable(FailRenamesVariable));
    std::string item;
    // Items compare as whole strings: "1,12" fails renames 1 and 12, and " 2" matches none.
    while (std::getline(list, item, ','))
        if (item == std::to_string(number)) return true;
    return false;
}
