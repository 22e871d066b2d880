// The window: a top-level window with a menu bar and a client area that the program draws on at any time.
//
// Does: the form's outer and client sizes, its normal bounds, caption, colour and window state; a
// client-area canvas that accepts drawing at any time, before the window shows included, and shows it
// when the frame ends (Application->ProcessMessages) or before the event loop waits; OnCreate, OnPaint
// (the exposed part filled with Color first), OnResize (every size change, minimize and restore
// included), OnClick (left press and release inside the client area), OnKeyDown (virtual-key codes) and
// OnClose; the menu bar; the window definition (FormBindings.h).
// Does not: child controls, text drawing (Font is kept, never shown), modal forms, scrolling, docking,
// hiding the main form on close (closing it ends the program, the window stays until then), desktop
// scaling (one picture pixel is one device pixel).
#pragma once

#include "Canvas.h"
#include "Color.h"
#include "Component.h"
#include "FormBindings.h"
#include "WindowState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TMainMenu;

// The form's font. Nothing in the client area draws text, so it is kept, never shown.
struct TFont {
    std::string Charset = "DEFAULT_CHARSET";
    TColor Color = clWindowText;
    int Height = -11;
    std::string Name;
    SymbolSet Style;
};

// A control's size and its click.
class TControl : public TComponent {
public:
    using TComponent::TComponent;

    // The outer size: the window system's frame, the caption and the menu bar included.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;

    TNotifyEvent OnClick;
};

class TCustomForm : public TControl {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    // The client area's surface, origin at its top-left corner; what is drawn shows when the frame ends, or
    // before the event loop waits.
    TCanvas* Canvas();

    int Width() const override;
    int Height() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    // Normal (not maximized) bounds, outer, in screen pixels.
    void SetBounds(int left, int top, int width, int height);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    void SetMenu(TMainMenu* menu);
    const TFont& Font() const { return font_; }

    void Show();
    // The user's request to close the window: raises OnClose and, for the main form, ends the program.
    void Close();

    TNotifyEvent OnCreate;
    TNotifyEvent OnPaint;
    TNotifyEvent OnResize;
    TKeyEvent OnKeyDown;
    TCloseEvent OnClose;

    void SetProperty(const std::string& property, const PropertyValue& value) override;
    void InsertChild(TComponent* child) override;

protected:
    // Applies the window definition (components, properties, handlers), then raises OnCreate;
    // a failure in OnCreate is reported and the form is complete all the same.
    void ReadDefinition(std::string_view className, std::string_view definition, const FormBindings& bindings);

private:
    friend class ToolkitAccess;
    struct Impl;
    struct Bounds {
        int Left = 0, Top = 0, Width = 0, Height = 0;
    };
    void ResolveMenu();

    TColor color_ = clBtnFace;
    TFont font_;
    std::string caption_;
    TWindowState windowState_ = TWindowState::wsNormal;
    Bounds normalBounds_;
    std::string menuName_;
    // Last, so that the window is made when the properties it reads (the colour) already are.
    std::unique_ptr<Impl> impl_;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};
