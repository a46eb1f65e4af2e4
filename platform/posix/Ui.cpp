// The user-interface services on POSIX, where the component runs in a terminal program:
// questions are asked on the terminal (standard error, answers from standard input). Without
// a terminal nobody can answer, so a message box gives the answer that does no harm (OK, No,
// Ignore) and the dialogs report Cancel. There is no message queue; the hourglass is only
// remembered.
#include "platform/Ui.h"

#include "platform/posix/PosixPath.h"

#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace platform {
namespace {

struct Choice {
    char key;  // lower case
    const char* label;
    MessageResult result;
};

std::vector<Choice> ChoicesFor(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel: return {{'o', "(O)K", mrOk}, {'c', "(C)ancel", mrCancel}};
    case MessageButtons::YesNo: return {{'y', "(Y)es", mrYes}, {'n', "(N)o", mrNo}};
    case MessageButtons::RetryIgnore: return {{'r', "(R)etry", mrRetry}, {'i', "(I)gnore", mrIgnore}};
    case MessageButtons::Ok: break;
    }
    return {{'o', "(O)K", mrOk}};
}

MessageResult HarmlessAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo: return mrNo;
    case MessageButtons::RetryIgnore: return mrIgnore;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel: break;
    }
    return mrOk;
}

const char* KindLabel(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error: return "Error: ";
    case MessageKind::Warning: return "Warning: ";
    case MessageKind::Confirmation: return "Confirm: ";
    case MessageKind::Information: return "Information: ";
    case MessageKind::None: break;
    }
    return "";
}

bool busyCursor = false;  // nothing to show it on; kept for IsBusyCursor

bool HasTerminal() { return isatty(STDIN_FILENO) == 1; }

// One line from the terminal after showing the prompt; false at the end of input.
bool AskLine(const std::string& prompt, std::string& answer) {
    std::cerr << prompt << std::flush;
    return static_cast<bool>(std::getline(std::cin, answer));
}

const Choice* FindChoice(const std::vector<Choice>& choices, const std::string& answer) {
    const auto first = answer.find_first_not_of(" \t");
    if (first == std::string::npos) return nullptr;
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(answer[first])));
    for (const Choice& choice : choices) {
        if (choice.key == key) return &choice;
    }
    return nullptr;
}

bool AskPath(const std::string& prompt, std::string& chosen) {
    if (!HasTerminal()) return false;
    std::string answer;
    if (!AskLine(prompt + " (empty line cancels): ", answer) || answer.empty()) return false;
    chosen = posix::ToPortablePath(answer);
    return true;
}

}  // namespace

MessageResult SystemMessageBox(const std::string& text, const std::string& caption,
                               MessageButtons buttons, MessageKind kind) {
    if (!HasTerminal()) return HarmlessAnswer(buttons);
    const std::vector<Choice> choices = ChoicesFor(buttons);
    std::string prompt = "[" + caption + "] " + KindLabel(kind) + text + "\n";
    for (const Choice& choice : choices) prompt += std::string(choice.label) + " ";
    prompt += "? ";
    std::string answer;
    while (AskLine(prompt, answer)) {
        if (const Choice* choice = FindChoice(choices, answer)) return choice->result;
        if (choices.size() == 1) return choices.front().result;
    }
    return HarmlessAnswer(buttons);
}

void ProcessMessages() {}

void SetBusyCursor(bool busy) { busyCursor = busy; }

bool IsBusyCursor() { return busyCursor; }

bool SelectOpenFile(const std::string& title, const std::string& filter,
                    const std::string& startFolder, std::string& chosen) {
    return AskPath(title + " [" + filter + "] in " + startFolder, chosen);
}

bool SelectFolder(const std::string& startFolder, std::string& chosen) {
    return AskPath("Folder (now " + startFolder + ")", chosen);
}

}  // namespace platform
