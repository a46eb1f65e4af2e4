// Start-up: the main window's creation handler. It discovers the folders, fills the profile
// with the build values and the override file, checks the payload parts and prepares the
// window's texts and layout, in this fixed order. A missing payload part is reported and
// ends the program before the window is ever shown. Once the messages are stored, a silent
// run (setup.ini or /S) answers every box itself; /D= of the command line has the last word
// on the destination.
#include "app/FolderDiscovery.h"
#include "app/PayloadCheck.h"
#include "engine/PlacementJournal.h"
#include "engine/RunPreparation.h"
#include "frontend/MainWindow.h"
#include "frontend/SetupOutcome.h"
#include "platform/FormDialogs.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "profile/MessageFormat.h"
#include "profile/PayloadNames.h"
#include "profile/ProductValues.h"

using namespace forms;

namespace {

constexpr int DestinationGap = 20;  // between the prompt's right edge and the edit
constexpr const char* ReadmeFileName = "\\readme.txt";
constexpr const char* LicenseFileName = "\\license.txt";

}  // namespace

void TInstF1::FormCreate(TComponent&) {
    TProductProfile& profile = Profile();
    const std::string programPath = platform::ProgramFilePath();
    startup::DiscoverFolders(profile, programPath);
    product_values::StorePayload(profile);
    ApplyTitleColor();
    profile.FileTypes.Count = 0;
    product_values::StoreMessages(profile);
    // From here on a silent run answers the boxes itself, with the log's texts just stored.
    profile.Silent = profile.Silent || profile.Command.Silent;
    if (!StartRunLog(profile)) {
        AbortForUnwritableLog();
        return;
    }
    // A run that was killed half-way is put back before anything else happens.
    RecoverUnfinishedRuns(LogRunEntry);
    product_values::StoreWindowTexts(profile);
    ApplyWindowTexts();
    product_values::StoreIdentity(profile);
    product_values::StoreInstallLists(profile);
    product_values::StoreEnvironments(profile);
    PlaceDestinationEdit();
    profile.ArchiveName = ArchiveNameFor(programPath);
    if (const auto missing = startup::FindMissingPayloadPart(profile)) {
        AbortForMissingPart(*missing);
        return;
    }
    Label2.SetCaption(Label1.Caption());
    Label6.SetCaption(startup::VersionLine(profile));
    ApplyButtonCaptions();
    profile.InstallCaption = FormatText(profile.InstallCaptionFormat, {profile.ProductName});
    ArrangeTextFileButtons();
    CreateSecondaryWindows();
    Edit1.SetText(ProposedDestination(profile));
}

void TInstF1::CreateSecondaryWindows() {
    InstF2 = &Application().CreateForm<TInstF2>();
    InstF3 = &Application().CreateForm<TInstF3>();
    InstF4 = &Application().CreateForm<TInstF4>();
    InstF4->Prepare(Profile());
}

void TInstF1::ApplyTitleColor() {
    Label1.SetFontColor(TitleColor);
    Label3.SetFontColor(Label1.Font().Color);
    Label4.SetFontColor(Label1.Font().Color);
    Label6.SetFontColor(Label1.Font().Color);
}

void TInstF1::ApplyWindowTexts() {
    const TProductProfile& profile = Profile();
    Application().Title = profile.AppTitle;
    SetCaption(profile.WindowCaption);
    Label1.SetCaption(profile.TitleText);
    Label3.SetCaption(profile.SubtitleText);
    Label4.SetCaption(profile.CopyrightText);
    Label5.SetCaption(profile.DestinationPrompt);
    Edit1.SetText(profile.ProgramFilesDir + profile.DefaultDirName);
}

void TInstF1::PlaceDestinationEdit() {
    const int left = Label5.Left() + Label5.Width() + DestinationGap;
    const int moved = Edit1.Left() - left;
    Edit1.SetBounds(left, Edit1.Top(), Edit1.Width() + moved, Edit1.Height());
}

// An incomplete distribution is a fatal error for a deployment tool: nothing can install.
void TInstF1::AbortForMissingPart(const std::string& partFileName) {
    SetupOutcome().ExitCode = ExitFatalError;
    MessageDlg(startup::MissingPartText(Profile(), partFileName), TMsgDlgType::Error, platform::MessageButtons::Ok);
    SetWindowState(TWindowState::Minimized);
    Application().Terminate();
}

// A run log that cannot be written is a bad command line for a deployment tool.
void TInstF1::AbortForUnwritableLog() {
    SetupOutcome().ExitCode = ExitBadCommandLine;
    MessageDlg(RunLogUnwritableText(Profile()), TMsgDlgType::Error, platform::MessageButtons::Ok);
    SetWindowState(TWindowState::Minimized);
    Application().Terminate();
}

void TInstF1::ApplyButtonCaptions() {
    const TProductProfile& profile = Profile();
    Button1.SetCaption(profile.BrowseCaption);
    Button2.SetCaption(FormatText(profile.AboutButtonCaption, {profile.ProductKind}));
    Button3.SetCaption(profile.LicenseButtonCaption);
    Button4.SetCaption(profile.InstallButtonCaption);
    Button5.SetCaption(profile.ExitButtonCaption);
}

void TInstF1::ArrangeTextFileButtons() {
    const std::string& sourceDir = Profile().SourceDir;
    if (!platform::FileExists(sourceDir + ReadmeFileName)) {
        Button2.Hide();
        Button3.SetLeft(Button2.Left());
    }
    if (!platform::FileExists(sourceDir + LicenseFileName)) Button3.Hide();
}
