// ShowMessageBox goes to the system's message box unless the program has set a handler of
// its own (a console tool answers on the terminal instead of opening a window).
//
// A tool may run several extraction components on threads of their own, and each may show
// a message box: one box at a time, as on a desktop, so the handler and the system box are
// called under one lock, which also guards the handler against being replaced meanwhile.
#include "platform/Ui.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {
struct HandlerSlot {
    std::recursive_mutex lock;  // a box may open another on its own thread (a nested message loop)
    MessageBoxHandler handler;
};

HandlerSlot& Slot() {
    static HandlerSlot slot;
    return slot;
}
}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
    HandlerSlot& slot = Slot();
    std::lock_guard<std::recursive_mutex> guard(slot.lock);
    slot.handler = std::move(handler);
}

MessageResult ShowMessageBox(const std::string& text, const std::string& caption,
                             MessageButtons buttons, MessageKind kind) {
    HandlerSlot& slot = Slot();
    std::lock_guard<std::recursive_mutex> guard(slot.lock);
    if (slot.handler) return slot.handler(text, caption, buttons, kind);
    return SystemMessageBox(text, caption, buttons, kind);
}

}  // namespace platform
