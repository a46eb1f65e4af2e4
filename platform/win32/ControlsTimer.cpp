// The window timer: WM_TIMER messages to the application's hidden window, identified by the
// timer object itself, so OnTimer always runs from the message loop. A message that arrives
// after its timer is gone is dropped.
#include <set>

#include "platform/Controls.h"
#include "platform/win32/FormInternals.h"

namespace forms {

using namespace detail;

namespace {

std::set<TTimer*>& LiveTimers() {
    static std::set<TTimer*> timers;
    return timers;
}

UINT_PTR TimerId(TTimer* timer) { return reinterpret_cast<UINT_PTR>(timer); }

}  // namespace

void detail::FireTimer(UINT_PTR id) {
    auto* timer = reinterpret_cast<TTimer*>(id);
    if (LiveTimers().count(timer)) timer->Fire();
}

TTimer::~TTimer() {
    KillTimer(Hwnd(Application().MessageWindow()), TimerId(this));
    LiveTimers().erase(this);
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

void TTimer::SetInterval(int milliseconds) {
    interval_ = milliseconds;
    Update();
}

void TTimer::Update() {
    HWND window = Hwnd(Application().MessageWindow());
    KillTimer(window, TimerId(this));
    LiveTimers().erase(this);
    if (enabled_ && interval_ > 0 && OnTimer) {
        LiveTimers().insert(this);
        SetTimer(window, TimerId(this), static_cast<UINT>(interval_), nullptr);
    }
}

void TTimer::Fire() {
    if (enabled_ && OnTimer) OnTimer(*this);
}

}  // namespace forms
