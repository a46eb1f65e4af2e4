// The modal dialogs of the setup program's windows: the message dialog of the four kinds
// (its caption names the kind) and the folder-selection dialog that accepts a folder that
// does not exist yet after asking.
#pragma once

#include <string>

#include "platform/Forms.h"
#include "platform/Ui.h"

namespace forms {

enum class TMsgDlgType { Error, Warning, Confirmation, Information };

// Modal to every form of the program; the forms take no input while it is open. Returns
// the button pressed (mrOk, mrYes, mrNo, mrRetry, mrIgnore).
TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, platform::MessageButtons buttons);

// Opens at startFolder; the user may pick a folder or type a path. Confirming a path that
// does not exist asks "The specified directory does not exist. Create it?": No keeps the
// dialog open, Yes returns the path (the folder is not created). False on Cancel.
bool SelectDirectory(const std::string& startFolder, std::string& chosen);

// The texts of the dialogs themselves, as the platform gives them.
inline constexpr const char* CreateFolderQuestion = "The specified directory does not exist. Create it?";

}  // namespace forms
