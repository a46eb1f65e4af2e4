// The text viewer (unit mainstu2): shows readme.txt or license.txt from beside the setup
// program in a resizable modal window, its paragraphs re-flowed to the window's width.
#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

class TInstF2 : public forms::TForm {
public:
    TInstF2();

    static constexpr int ReadmeKind = 1;
    static constexpr int LicenseKind = 2;

    // Loads the file of the kind and shows the viewer until it is closed; shows nothing for
    // another kind or a missing file. A file that cannot be read raises the stream error.
    void ShowTextFile(int kind);

    forms::TPanel Panel1{this};
    forms::TButton Button1{&Panel1};
    forms::TMemo Memo1{this};

private:
    void DesignControls();
    void FormCreate(forms::TComponent& sender);
    void FormShow(forms::TComponent& sender);
    void FormKeyPress(forms::TComponent& sender, wchar_t& key);
};
