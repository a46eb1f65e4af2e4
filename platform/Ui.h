// The few user-interface services that the ZIP component needs: a message box (a console
// prompt on POSIX), the message pump, the hourglass cursor and the two standard dialogs.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo, RetryIgnore };
enum class MessageKind { None, Error, Warning, Confirmation, Information };
enum MessageResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// Modal; on POSIX asks on the terminal and, without one, answers with the first button
// (Ok, Ok, No, Ignore): the answer that does no harm.
MessageResult ShowMessageBox(const std::string& text, const std::string& caption,
                             MessageButtons buttons, MessageKind kind = MessageKind::None);
// The system's own message box, which ShowMessageBox shows unless a handler is set.
MessageResult SystemMessageBox(const std::string& text, const std::string& caption,
                               MessageButtons buttons, MessageKind kind);
// A program without windows (a console tool) answers the message boxes itself; an empty
// handler restores the system's box.
using MessageBoxHandler = std::function<MessageResult(const std::string& text, const std::string& caption,
                                                      MessageButtons buttons, MessageKind kind)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
void ProcessMessages();
void SetBusyCursor(bool busy);
// Whether the hourglass is on: windows that set their cursor themselves show it meanwhile.
bool IsBusyCursor();

// File-open dialog; filter in the "Text|*.ext|..." form. False on Cancel.
bool SelectOpenFile(const std::string& title, const std::string& filter,
                    const std::string& startFolder, std::string& chosen);
// Folder-selection dialog that may create a new folder. False on Cancel.
bool SelectFolder(const std::string& startFolder, std::string& chosen);

}  // namespace platform
