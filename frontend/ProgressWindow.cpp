// The progress window's design and the handlers that the form and the extraction component
// call; the run itself is in ProgressRun.cpp.
#include "frontend/ProgressWindow.h"

#include "engine/RunCheckpoints.h"
#include "engine/RunPreparation.h"
#include "profile/Profile.h"

using namespace forms;

TInstF3::TInstF3() : TForm("TInstF3") {
    DesignControls();
    OnActivate = [this](TComponent& sender) { FormShow(sender); };
    OnCloseQuery = [this](TComponent& sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    VCLUnZip1.OnTotalPercentDone = [this](TVCLUnZip& sender, int percent) { VCLUnZip1TotalPercentDone(sender, percent); };
    VCLUnZip1.OnEndUnZip = [this](TVCLUnZip& sender, int fileIndex, const std::string& fileName) {
        VCLUnZip1EndUnZip(sender, fileIndex, fileName);
    };
}

TInstF3::~TInstF3() = default;

void TInstF3::DesignControls() {
    SetCaption("InstF3");
    SetBorderStyle(TBorderStyle::None);
    SetBorderIcons({.SystemMenu = false, .Minimize = false, .Maximize = false});
    SetClientSize(632, 65);
    SetColor(clBtnFace);

    VCLUnZip1.RecreateDirs = true;
    VCLUnZip1.OverwriteMode = Always;
    VCLUnZip1.DoAll = true;

    Panel1.BevelWidth = 2;
    Panel1.SetAlign(TAlign::Client);
    // The status line grows with its text: it spans the window rather than its design caption.
    Label1.SetBounds(16, 13, 600, 13);
    Label1.SetCaption("Copying...");
    ProgressBar1.SetBounds(2, 37, 628, 16);
    ProgressBar1.SetRange(0, 100);
}

// The run starts once, at the first activation; later activations (a message box that
// closes) find it started.
void TInstF3::FormShow(TComponent&) {
    PassCheckpoint("progress window shown");
    RunInstallation();
}

// The user cannot close the window; the run hides it, or the program ends.
void TInstF3::FormCloseQuery(TComponent&, bool& canClose) { canClose = false; }

void TInstF3::VCLUnZip1TotalPercentDone(TVCLUnZip&, int percent) {
    ProgressBar1.SetPosition(ProgressPosition(CurrentPart(), percent));
}

// Each written file is placed at once; the run finishes after the last part.
void TInstF3::VCLUnZip1EndUnZip(TVCLUnZip&, int fileIndex, const std::string&) {
    if (run_) run_->EntryWritten(fileIndex);
}
