// Interruptions on POSIX: the handler only stores the signal's number; EndAsInterrupted
// restores the default action and raises the signal again.
#include "platform/Interrupts.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#include <signal.h>

namespace platform {
namespace {

constexpr int CaughtSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may touch only lock-free atomics");

void NoteSignal(int signal) { noted.store(signal); }

}  // namespace

// A signal that the program was started to ignore (a background job of a script ignores
// SIGINT, nohup SIGHUP) stays ignored.
void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // reads and writes in progress go on
    for (const int signal : CaughtSignals) {
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

bool InterruptRequested() { return noted.load() != 0; }

void EndAsInterrupted() {
    const int signal = noted.load() != 0 ? noted.load() : SIGINT;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
    std::_Exit(128 + signal);  // the signal's default action ends the program before this
}

}  // namespace platform
