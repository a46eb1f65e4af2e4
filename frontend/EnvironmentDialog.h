// The environment selection dialog (unit mainstu4): a prompt, a check list of the profile's
// programming environments and OK/Cancel. Start-up prepares it once; the Install command
// shows it when the profile lists environments and reads its check marks, which persist
// between showings.
#pragma once

#include <vector>

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "profile/Profile.h"

class TInstF4 : public forms::TForm {
public:
    TInstF4();

    // Texts, height and items from the profile; every item checked but those named in
    // ExcludeDirEntries.
    void Prepare(const TProductProfile& profile);
    // One mark per item, in order.
    std::vector<bool> CheckMarks() const;

    // The controls in the order of the form design.
    forms::TLabel StaticText1{this};
    forms::TCheckListBox CheckListBox1{this};
    forms::TPanel Panel1{this};
    forms::TButton Button1{&Panel1};
    forms::TButton Button2{&Panel1};

private:
    void DesignControls();
    void FormShow(forms::TComponent& sender);
    void CheckListBox1Click(forms::TComponent& sender);
};
