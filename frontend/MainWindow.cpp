// The main window's handlers: Browse, About and License, Install, Exit with its question
// (also for Esc and the close box), F1 for the text files, and the automatic start.
#include "frontend/MainWindow.h"

#include "engine/RunCheckpoints.h"
#include "frontend/SetupOutcome.h"
#include "platform/FormDialogs.h"
#include "platform/Files.h"
#include "profile/MessageFormat.h"
#include "profile/Profile.h"

using namespace forms;

void TInstF1::FormShow(TComponent&) {
    PassCheckpoint("main window shown");
    // With AutoRun the Install command is not called here: it starts from Timer1Timer after the
    // timer's 200 ms interval, once the window has been shown.
    if (Profile().AutoRun) Timer1.SetEnabled(true);
}

void TInstF1::Timer1Timer(TComponent&) {
    // The timer is stopped first, so AutoRun presses Install only once, even when a check fails
    // and the window stays open.
    Timer1.SetEnabled(false);
    Button4Click(Button4);
}

void TInstF1::FormCloseQuery(TComponent&, bool& canClose) {
    const TProductProfile& profile = Profile();
    const std::string question = FormatText(profile.ExitConfirmation, {profile.ProductKind});
    canClose = MessageDlg(question, TMsgDlgType::Confirmation, platform::MessageButtons::YesNo) == mrYes;
    // Only a Yes sets the exit code; after No the window stays and the exit code keeps its earlier
    // value.
    if (canClose) SetupOutcome().ExitCode = ExitUserCancelled;
}

// This runs only after FormCloseQuery has allowed the close, and it drops the environment choice
// that the Install command stored.
void TInstF1::FormClose(TComponent&, TCloseAction&) { Profile().ExcludedEnvironments.reset(); }

void TInstF1::FormKeyPress(TComponent&, wchar_t& key) {
    // Esc goes through Close, so it asks the same exit question as Exit and the close box.
    if (key == EscapeChar) Close();
}

void TInstF1::FormKeyDown(TComponent&, std::uint16_t& key, TShiftState) {
    if (key != vkF1) return;
    // F1 opens the About text when its button is shown, else the License text; with both buttons
    // hidden it does nothing.
    if (Button2.Visible()) Button2.Click();
    else if (Button3.Visible()) Button3.Click();
}

void TInstF1::Button1Click(TComponent&) {
    std::string start = Edit1.Text();
    // A cancelled choice leaves the edit as it was.
    if (!platform::DirectoryExists(start)) start = Profile().ProgramFilesDir;
    std::string chosen;
    if (SelectDirectory(start, chosen)) Edit1.SetText(chosen);
}

void TInstF1::Button5Click(TComponent&) { Close(); }

// Button3 is bound here too; the Tag from the design (1 or 2) picks the text.
void TInstF1::Button2Click(TComponent& sender) { InstF2->ShowTextFile(sender.Tag); }
