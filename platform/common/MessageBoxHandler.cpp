// ShowMessageBox goes to the system's message box unless the program has set a handler of
// its own (a console tool answers on the terminal instead of opening a window).
#include "platform/Ui.h"

#include <utility>

namespace platform {

namespace {
MessageBoxHandler& CurrentHandler() {
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { CurrentHandler() = std::move(handler); }

MessageResult ShowMessageBox(const std::string& text, const std::string& caption,
                             MessageButtons buttons, MessageKind kind) {
    if (const MessageBoxHandler& handler = CurrentHandler()) return handler(text, caption, buttons, kind);
    return SystemMessageBox(text, caption, buttons, kind);
}

}  // namespace platform
