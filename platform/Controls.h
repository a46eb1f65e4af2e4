// The controls of the setup program's windows, after the VCL controls its designs name:
// labels and bevels (painted by their parent), single- and multi-line edits, buttons with
// Tag, Default, Cancel and ModalResult, panels, the window timer, the progress bar and the
// check-list box. Implemented on Win32 (platform/win32/Controls*.cpp).
#pragma once

#include <string>
#include <vector>

#include "platform/Forms.h"

namespace forms {

class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);
    ~TLabel() override;
    TAlignment Alignment = TAlignment::LeftJustify;
    bool WordWrap = false;
    // A transparent label lets what lies beneath show between its letters.
    bool Transparent = false;
    // Sets the height to what the caption needs at the current width.
    void AdjustHeightToText();

    bool PaintedByParent() const override { return true; }
    void PaintOn(void* deviceContext) override;
};

enum class TBevelShape { Box, Frame, TopLine, BottomLine };
enum class TBevelStyle { Lowered, Raised };

class TBevel : public TControl {
public:
    explicit TBevel(TWinControl* parent);
    ~TBevel() override;
    TBevelShape Shape = TBevelShape::Box;
    TBevelStyle Style = TBevelStyle::Lowered;

    bool PaintedByParent() const override { return true; }
    void PaintOn(void* deviceContext) override;
};

class TEdit : public TControl {
public:
    explicit TEdit(TWinControl* parent);
    std::string Text() const { return Caption(); }
    void SetText(const std::string& text) { SetCaption(text); }
    std::string Caption() const override;
};

class TMemo : public TControl {
public:
    // A read-only memo with a vertical scroll bar whose lines wrap at its width.
    explicit TMemo(TWinControl* parent);
    bool WantReturns = true;
    void SetLines(const std::vector<std::string>& lines);
    std::vector<std::string> Lines() const;
    void Clear() { SetLines({}); }
    // Puts the caret at the start and scrolls the first line into view.
    void MoveCaretToStart();
    std::string Caption() const override;
    bool WantsKey(std::uint16_t key) const override;
};

class TButton : public TControl {
public:
    explicit TButton(TWinControl* parent);
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    bool Cancel = false;
    TModalResult ModalResult = mrNone;
    void Click() override;
    void HandleCommand(unsigned notification) override;

private:
    bool default_ = false;
};

enum class TPanelBevel { None, Lowered, Raised };

class TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl* parent);
    TPanelBevel BevelOuter = TPanelBevel::Raised;
    int BevelWidth = 1;
    int BorderInset() const override;
    void PaintFrame(void* deviceContext) override;
};

class TTimer : public TComponent {
public:
    TTimer() = default;
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    TNotifyEvent OnTimer;
    // Called by the toolkit when the interval has passed.
    void Fire();

private:
    void Update();
    bool enabled_ = false;
    int interval_ = 1000;
};

class TProgressBar : public TControl {
public:
    explicit TProgressBar(TWinControl* parent);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetRange(int min, int max);
    void SetMax(int max) { SetRange(min_, max); }
    void SetPosition(int position);

private:
    int min_ = 0, max_ = 100, position_ = 0;
};

// A list of texts; the user selects one item.
class TListBox : public TControl {
public:
    explicit TListBox(TWinControl* parent);
    void AddItem(const std::string& text);
    void ClearItems();
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    // The selected item, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The user opened an item with a double click.
    TNotifyEvent OnDblClick;

    void HandleCommand(unsigned notification) override;

private:
    std::vector<std::string> items_;
};

// A list whose items have check boxes; the user toggles one with a click on its box or with
// the space bar.
class TCheckListBox : public TControl {
public:
    explicit TCheckListBox(TWinControl* parent);
    int ItemHeight = 13;
    void AddItem(const std::string& text);
    void ClearItems();
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // The user toggled a check box (not called for SetChecked).
    TNotifyEvent OnClickCheck;

    bool HandleReflected(unsigned message, MessageWParam wParam, MessageLParam lParam,
                         MessageResultValue& result) override;
    void FontChanged() override;
    // Toggles an item as the user does, and tells OnClickCheck.
    void ToggleByUser(int index);

private:
    std::vector<std::string> items_;
    std::vector<bool> checked_;
};

}  // namespace forms
