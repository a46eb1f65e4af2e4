// The progress window (unit mainstu3): a borderless strip below the main window with a
// status line and a progress bar. Its activation starts the installation run
// (engine/InstallationRun.h), whose status, progress and questions it shows; the run's end,
// finished or rolled back, ends the program.
#pragma once

#include <memory>
#include <string>

#include "engine/InstallationRun.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "zip/VCLUnZip.h"

class TInstF3 : public forms::TForm {
public:
    TInstF3();
    ~TInstF3() override;

    // The components in the order of the form design.
    TVCLUnZip VCLUnZip1;
    forms::TPanel Panel1{this};
    forms::TLabel Label1{&Panel1};
    forms::TProgressBar ProgressBar1{&Panel1};

    // The number (from 1) of the payload part being extracted; 0 before the run.
    int CurrentPart() const { return run_ ? run_->CurrentPart() : 0; }

    // The whole run, once: what the window's activation does, and what a silent run calls
    // without ever showing the window.
    void RunInstallation();

private:
    void DesignControls();

    // Handlers of the form design and of the extraction component.
    void FormShow(forms::TComponent& sender);
    void FormCloseQuery(forms::TComponent& sender, bool& canClose);
    void VCLUnZip1TotalPercentDone(TVCLUnZip& sender, int percent);
    void VCLUnZip1EndUnZip(TVCLUnZip& sender, int fileIndex, const std::string& fileName);

    // What the run shows through this window (ProgressRun.cpp).
    TRunDisplay Display();

    bool runStarted_ = false;
    std::unique_ptr<TInstallationRun> run_;
};
