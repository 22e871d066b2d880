// The window: a top-level window with a menu bar and a client area that the program draws on at any time.
#pragma once

#include "Canvas.h"
#include "Color.h"
#include "Component.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class TMainMenu;
class FormWindow;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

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

// What a form class tells the window definition: its components' fields and its handlers, by name.
class FormBindings {
public:
    template <typename Component>
    FormBindings& Field(std::string_view name, Component*& field);
    template <typename Form, typename... Args>
    FormBindings& Handler(std::string_view name, Form* form, void (Form::*method)(TObject*, Args...));

    void BindField(const std::string& name, TComponent* component) const;
    const TEventHandler* FindHandler(const std::string& name) const;

private:
    std::vector<std::pair<std::string, std::function<void(TComponent*)>>> fields_;
    std::vector<std::pair<std::string, TEventHandler>> handlers_;
};

class TCustomForm : public TControl {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    // The client area's surface, origin at its top-left corner; what is drawn shows at once.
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

    // The toolkit's window, for the rest of the platform.
    FormWindow* Window() const { return window_.get(); }

protected:
    // Applies the window definition (components, properties, handlers), then raises OnCreate;
    // a failure in OnCreate is reported and the form is complete all the same.
    void ReadDefinition(std::string_view className, std::string_view definition, const FormBindings& bindings);

private:
    friend class FormWindow;
    void ResolveMenu();

    std::unique_ptr<FormWindow> window_;
    TColor color_ = clBtnFace;
    TFont font_;
    std::string caption_;
    TWindowState windowState_ = TWindowState::wsNormal;
    std::string menuName_;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

template <typename Component>
FormBindings& FormBindings::Field(std::string_view name, Component*& field)
{
    fields_.emplace_back(std::string(name), [&field](TComponent* component) {
        field = dynamic_cast<Component*>(component);
        if (field == nullptr)
            ThrowInvalidPropertyValue();
    });
    return *this;
}

template <typename Form, typename... Args>
FormBindings& FormBindings::Handler(std::string_view name, Form* form, void (Form::*method)(TObject*, Args...))
{
    auto call = [form, method](TObject* sender, Args... args) { (form->*method)(sender, std::forward<Args>(args)...); };
    handlers_.emplace_back(std::string(name), TEventHandler(std::function<void(TObject*, Args...)>(call)));
    return *this;
}
