// The progress window (unit mainstu3): a borderless strip below the main window with a
// status line and a progress bar. Its activation runs the whole installation: it settles the
// profile's texts, creates the working folders, unpacks every payload part into the staging
// folder and hands each finished file to placement; the last file of the last part starts
// the finishing step, and a run that never gets there takes the failure path. Both end the
// program.
#pragma once

#include <memory>
#include <string>

#include "engine/RunState.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "zip/VCLUnZip.h"

class FilePlacement;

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
    int CurrentPart = 0;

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

    // The run (ProgressRun.cpp).
    void PrepareRun();
    void CreateWorkingFolders();
    void CopySetupProgram();
    void ExtractParts();
    void PlaceFile(const std::string& fullName);
    void FinishInstall();
    void CreateShortcutsWithProgress();
    void RegisterInstallation();
    void RemoveRegistration();
    void ReportAndEnd();
    void AbortInstall();
    void ShowStatus(const std::string& suffix);

    bool runStarted_ = false;
    bool registered_ = false;  // this run wrote the entry in the list of installed programs
    std::unique_ptr<TRunState> state_;
    std::unique_ptr<FilePlacement> placement_;
};
