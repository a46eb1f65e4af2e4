// The main window of the setup program (unit mainstu1): title, subtitle, version and
// copyright lines, the destination with Browse, About and License, Install and Exit. Its
// creation runs start-up; closing it by the user asks first and ends the program.
#pragma once

#include <string>

#include "frontend/EnvironmentDialog.h"
#include "frontend/ProgressWindow.h"
#include "frontend/TextViewer.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

// The checks of the Install command (InstallCommand.cpp).
// True when an empty probe file can be created in the folder (it is deleted again).
bool IsFolderWritable(const std::string& folder);
// True when the old shared component is absent or recent, or the user accepts replacing it.
bool ConfirmOldComponents();

class TInstF1 : public forms::TForm {
public:
    TInstF1();

    // The controls in the order of the form design.
    forms::TLabel Label2{this};
    forms::TLabel Label1{this};
    forms::TLabel Label3{this};
    forms::TLabel Label4{this};
    forms::TBevel Bevel1{this};
    forms::TLabel Label5{this};
    forms::TBevel Bevel2{this};
    forms::TLabel Label6{this};
    forms::TEdit Edit1{this};
    forms::TButton Button1{this};
    forms::TButton Button2{this};
    forms::TButton Button3{this};
    forms::TButton Button4{this};
    forms::TButton Button5{this};
    forms::TTimer Timer1;

    // The secondary windows, created by start-up and owned by the application.
    TInstF2* InstF2 = nullptr;
    TInstF3* InstF3 = nullptr;
    TInstF4* InstF4 = nullptr;

    // A silent run: the Install command's checks and the installation, without any window;
    // the program ends either way.
    void InstallUnattended();

    // The title colour: blue 192, green 0, red 0.
    static constexpr forms::TColor TitleColor = 0x00C00000;

private:
    void DesignControls();
    void BindEvents();

    // Start-up (FormCreate) and its window steps.
    void FormCreate(forms::TComponent& sender);
    void ApplyTitleColor();
    void ApplyWindowTexts();
    void PlaceDestinationEdit();
    void AbortForUnwritableLog();
    void AbortForMissingPart(const std::string& partFileName);
    void ApplyButtonCaptions();
    void ArrangeTextFileButtons();
    void CreateSecondaryWindows();

    // The Install command's steps (InstallCommand.cpp).
    bool InstallationAccepted();
    bool EnvironmentsChosen();
    void OpenProgressWindow();

    // Handlers of the form design.
    void FormShow(forms::TComponent& sender);
    void FormCloseQuery(forms::TComponent& sender, bool& canClose);
    void FormClose(forms::TComponent& sender, forms::TCloseAction& action);
    void FormKeyDown(forms::TComponent& sender, std::uint16_t& key, forms::TShiftState shift);
    void FormKeyPress(forms::TComponent& sender, wchar_t& key);
    void Button1Click(forms::TComponent& sender);
    void Button2Click(forms::TComponent& sender);
    void Button4Click(forms::TComponent& sender);
    void Button5Click(forms::TComponent& sender);
    void Timer1Timer(forms::TComponent& sender);
};
