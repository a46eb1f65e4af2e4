// The small form toolkit of the setup program, in the manner of the Delphi VCL that its
// windows were designed with: an application object with its message loop, forms shown
// normally or modally with a modal result, and the base of every control. Positions and
// sizes are design pixels at 96 dpi; the toolkit scales them to the monitor's dpi. Texts are
// UTF-8. Implemented on Win32 (platform/win32/Form*.cpp); the concrete controls are in
// platform/Controls.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

// A colour 0x00BBGGRR, or a system colour 0xFF0000nn (nn the Windows COLOR_ index).
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clGray = 0x00808080;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clBtnHighlight = 0xFF000014;

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;  // character height in design pixels
    bool Bold = false;
    bool Italic = false;
    TColor Color = clWindowText;
    bool operator==(const TFont&) const = default;
};

enum class TAlign { None, Top, Bottom, Client };
enum class TAlignment { LeftJustify, RightJustify, Center };
struct TAnchors {
    bool Left = true;
    bool Top = true;
    bool Right = false;
    bool Bottom = false;
};

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

// Virtual key codes the forms' handlers test.
inline constexpr std::uint16_t vkReturn = 0x0D;
inline constexpr std::uint16_t vkEscape = 0x1B;
inline constexpr std::uint16_t vkF1 = 0x70;
inline constexpr wchar_t EscapeChar = 27;

class TComponent {
public:
    virtual ~TComponent() = default;
    int Tag = 0;
};

struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};
enum class TCloseAction { None, Hide, Free, Minimize };

using TNotifyEvent = std::function<void(TComponent& sender)>;
using TCloseQueryEvent = std::function<void(TComponent& sender, bool& canClose)>;
using TCloseEvent = std::function<void(TComponent& sender, TCloseAction& action)>;
using TKeyEvent = std::function<void(TComponent& sender, std::uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TComponent& sender, wchar_t& key)>;

// A window handle as the portable code sees it (an HWND on Win32).
using WindowHandle = void*;
// The message arguments of the Win32 window procedure.
using MessageWParam = std::uintptr_t;
using MessageLParam = std::intptr_t;
using MessageResultValue = std::intptr_t;

class TWinControl;
class TForm;

// Every control: bounds in design pixels relative to its parent's client area, caption,
// font (the parent's unless one is set), visibility, enabled state and Tag. Each control
// has a window; labels and bevels are painted by their parent, as graphic controls are.
class TControl : public TComponent {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    ~TControl() override;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Sets the bounds and makes them the reference for the anchors.
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
    void SetTop(int top) { SetBounds(left_, top, width_, height_); }
    void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
    void SetHeight(int height) { SetBounds(left_, top_, width_, height); }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The caption of a label, button or form; the text of an edit.
    virtual std::string Caption() const;
    virtual void SetCaption(const std::string& caption);

    const TFont& Font() const;
    void SetFont(const TFont& font);
    void SetFontColor(TColor color);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors) { anchors_ = anchors; }

    TWinControl* Parent() const { return parent_; }
    TForm* ParentForm() const;
    WindowHandle Handle() const { return handle_; }
    bool Focused() const;
    virtual bool CanFocus() const;
    void SetFocus();

    TNotifyEvent OnClick;
    virtual void Click();

    // Used by the toolkit itself.
    virtual bool PaintedByParent() const { return false; }
    virtual void PaintOn(void* deviceContext);
    virtual void HandleCommand(unsigned notification);
    // A message that Win32 sends to the parent about this control (owner drawing, colours);
    // true when the control answered it.
    virtual bool HandleReflected(unsigned message, MessageWParam wParam, MessageLParam lParam,
                                 MessageResultValue& result);
    // Whether the control takes Tab, Enter or Esc itself instead of the form's dialog keys.
    virtual bool WantsKey(std::uint16_t key) const;
    virtual void FontChanged();
    virtual void ApplyBounds();
    void HandleDestroyed() { handle_ = nullptr; }
    static TControl* FromHandle(WindowHandle handle);

protected:
    explicit TControl(TWinControl* parent);
    // Creates the control's window of the given class and styles (Win32 values).
    void CreateHandle(const wchar_t* className, unsigned long style, unsigned long exStyle);
    void AdoptHandle(WindowHandle handle);
    void InvalidateArea();
    // Sets the bounds as layout does, keeping the anchors' reference.
    void MoveTo(int left, int top, int width, int height);
    // Records bounds or visibility that the window already has.
    void StoreBounds(int left, int top, int width, int height);
    void StoreVisible(bool visible) { visible_ = visible; }
    std::string caption_;

private:
    friend class TWinControl;
    struct AnchorReference {
        int parentWidth = 0, parentHeight = 0;
        int left = 0, top = 0, width = 0, height = 0;
    };
    AnchorReference anchorReference_;
    TWinControl* parent_ = nullptr;
    WindowHandle handle_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    TAlign align_ = TAlign::None;
    TAnchors anchors_;
    std::unique_ptr<TFont> font_;
};

// A control that holds others: forms and panels. It paints its graphic children in the
// order of their creation, lays out aligned children and follows anchors when resized.
class TWinControl : public TControl {
public:
    const std::vector<TControl*>& Controls() const { return children_; }
    virtual int ClientWidth() const { return Width(); }
    virtual int ClientHeight() const { return Height(); }
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // Used by the toolkit itself.
    void AddChild(TControl* child);
    void RemoveChild(TControl* child);
    void Realign();
    void ChildrenFollowResize();
    void PaintBackgroundAndGraphics(void* deviceContext);
    void FontChanged() override;
    virtual MessageResultValue WindowProc(unsigned message, MessageWParam wParam, MessageLParam lParam);
    // Design pixels kept free along each edge when aligned children are laid out.
    virtual int BorderInset() const { return 0; }
    // Draws what lies over the background and under the graphic children (a panel's bevel).
    virtual void PaintFrame(void* deviceContext);

protected:
    explicit TWinControl(TWinControl* parent) : TControl(parent) {}
    // Messages that every container handles: commands and colours of its children, painting.
    bool HandleContainerMessage(unsigned message, MessageWParam wParam, MessageLParam lParam,
                                MessageResultValue& result);

private:
    std::vector<TControl*> children_;
    TColor color_ = clBtnFace;
    bool aligning_ = false;
};

enum class TBorderStyle { None, Dialog, Single, Sizeable };
enum class TPosition { Designed, ScreenCenter, DesktopCenter };
enum class TWindowState { Normal, Minimized, Maximized };
struct TBorderIcons {
    bool SystemMenu = true;
    bool Minimize = true;
    bool Maximize = true;
};

// A top-level window. The derived form builds its design in its constructor and binds its
// handlers to the events; TApplication::CreateForm then runs OnCreate.
class TForm : public TWinControl {
public:
    ~TForm() override;

    // Design settings, given in the derived form's constructor.
    void SetBorderStyle(TBorderStyle style);
    void SetBorderIcons(TBorderIcons icons);
    void SetPosition(TPosition position) { position_ = position; }
    void SetClientSize(int width, int height);
    void SetClientHeight(int height) { SetClientSize(clientWidth_, height); }
    int ClientWidth() const override { return clientWidth_; }
    int ClientHeight() const override { return clientHeight_; }
    void SetMinimumSize(int width, int height);
    bool KeyPreview = false;
    void SetActiveControl(TControl* control) { activeControl_ = control; }
    TControl* ActiveControl() const { return activeControl_; }

    void SetVisible(bool visible) override;
    TModalResult ShowModal();
    void Close();
    bool CloseQuery();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    bool IsModal() const { return modal_; }
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    void BringToFront();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    // Used by the toolkit itself.
    void DoCreate();
    int Dpi() const { return dpi_; }
    int ToPixels(int designPixels) const;
    int ToDesign(int pixels) const;
    bool PreTranslateKey(WindowHandle target, unsigned message, MessageWParam wParam, MessageLParam lParam);
    MessageResultValue WindowProc(unsigned message, MessageWParam wParam, MessageLParam lParam) override;
    void ApplyBounds() override;

protected:
    // className names the window class, as the design's form class does ("TInstF1").
    explicit TForm(const std::string& className);

private:
    void ShowWindowNow();
    void PlaceAtCentre();
    void ChangeDpi(int dpi, const void* suggestedRect);
    void Activated();
    void UpdateBoundsFromWindow();
    bool DialogKey(WindowHandle target, std::uint16_t key);
    void FocusNextControl(bool backwards);
    void FocusFirstControl();
    void CloseModal();

    TBorderStyle borderStyle_ = TBorderStyle::Sizeable;
    TBorderIcons borderIcons_;
    TPosition position_ = TPosition::Designed;
    TWindowState windowState_ = TWindowState::Normal;
    TControl* activeControl_ = nullptr;
    WindowHandle lastFocus_ = nullptr;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool placed_ = false;
    bool shownOnce_ = false;
    int clientWidth_ = 0, clientHeight_ = 0;
    int minWidth_ = 0, minHeight_ = 0;
    int dpi_ = 96;
};

// The application object: owns every form, runs the message loop and ends the program.
class TApplication {
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    void Initialize();
    // Creates a form, owned by the application; the first one is the main form.
    template <typename Form>
    Form& CreateForm() {
        auto form = std::make_unique<Form>();
        Form& created = *form;
        AddForm(std::move(form));
        created.DoCreate();
        return created;
    }
    // Shows the main form (unless start-up ended the program or minimised it) and handles
    // messages until Terminate.
    void Run();
    void ProcessMessages();
    // Waits for one message and handles it.
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return terminated_; }

    std::string Title;
    TForm* MainForm() const { return mainForm_; }
    const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }
    // The report of an error that nothing else handled: a message box with its text.
    void ShowException(const std::exception& error);

    // Used by the toolkit itself.
    WindowHandle MessageWindow() const { return messageWindow_; }
    TForm* FormOfWindow(WindowHandle handle) const;

private:
    void AddForm(std::unique_ptr<TForm> form);
    void Dispatch(void* message);

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    WindowHandle messageWindow_ = nullptr;
    bool terminated_ = false;
};

TApplication& Application();

// The program's own entry, defined by the program and called by the platform's entry point
// (wWinMain on Windows) once the process has started.
int ProgramMain();

}  // namespace forms
