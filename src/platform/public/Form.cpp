// The form's properties and events; its window on the toolkit is the FormWindow.
#include "Form.h"

#include "Application.h"
#include "Dispatch.h"
#include "FormDefinition.h"
#include "FormWindow.h"
#include "Menu.h"
#include "ToolkitAccess.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Turns names and values from a window definition into the form's state, and carries traffic both
// ways between the form and its FormWindow. ReadDefinition drives the start: properties arrive by
// name through SetProperty, the menu is resolved, the window is laid out, then OnCreate runs.
// Setters such as SetBounds keep the value in the form and pass it on to the window. In the other
// direction the window calls Impl, which raises the form's events.
const std::map<std::string, TColor, std::less<>>& NamedColors()
{
    static const std::map<std::string, TColor, std::less<>> colors{
        {"clBlack", clBlack}, {"clBlue", clBlue}, {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}};
    return colors;
}

// Accepts a colour by identifier, matched with its case: clBlue is found, while a number, a quoted
// string or an unlisted name throws.
TColor ColorValue(const PropertyValue& value)
{
    if (const auto* symbol = std::get_if<Symbol>(&value)) {
        const auto named = NamedColors().find(symbol->Name);
        if (named != NamedColors().end())
            return named->second;
    }
    ThrowInvalidPropertyValue();
}

const std::string& SymbolValue(const PropertyValue& value)
{
    if (const auto* symbol = std::get_if<Symbol>(&value))
        return symbol->Name;
    ThrowInvalidPropertyValue();
}

const SymbolSet& SymbolSetValue(const PropertyValue& value)
{
    if (const auto* set = std::get_if<SymbolSet>(&value))
        return *set;
    ThrowInvalidPropertyValue();
}

// Refuses in two places: SymbolValue throws when the value is not an identifier, and the lookup
// throws when the identifier is not one of these states.
TWindowState WindowStateValue(const PropertyValue& value)
{
    static const std::map<std::string, TWindowState, std::less<>> states{
        {"wsNormal", TWindowState::wsNormal}, {"wsMinimized", TWindowState::wsMinimized},
        {"wsMaximized", TWindowState::wsMaximized}};
    const auto state = states.find(SymbolValue(value));
    if (state == states.end())
        ThrowInvalidPropertyValue();
    return state->second;
}

} // namespace

// The form as its window sees it; the window raises the form's events through it.
struct TCustomForm::Impl final : FormEvents {
    // The window is built while the form's impl_ is still null, so its constructor may call back
    // for Color and WindowState, which read plain fields, but for nothing that goes through impl_.
    explicit Impl(TCustomForm& owner) : form(owner), window(*this) {}

    TColor Color() const override { return form.Color(); }
    TWindowState WindowState() const override { return form.WindowState(); }
    void Paint() override
    {
        if (form.OnPaint)
            form.OnPaint(&form);
    }
    void Resize() override
    {
        if (form.OnResize)
            form.OnResize(&form);
    }
    void Click() override
    {
        if (form.OnClick)
            form.OnClick(&form);
    }
    void KeyDown(std::uint16_t& key, TShiftState shift) override
    {
        if (form.OnKeyDown)
            form.OnKeyDown(&form, key, shift);
    }
    void Close() override { form.Close(); }

    TCustomForm& form;
    FormWindow window;
};

// A const form still gives a mutable window, because the constness of a unique_ptr does not extend
// to what it points to.
FormWindow& ToolkitAccess::Window(const TCustomForm& form)
{
    return form.impl_->window;
}

TCustomForm::TCustomForm(TComponent* owner) : TControl(owner), impl_(std::make_unique<Impl>(*this))
{
    if (Application != nullptr)
        ToolkitAccess::AddWindow(*Application, *this, impl_->window);
}

// Members are destroyed before the base class, so leaving the owned components to ~TComponent
// would destroy them after impl_ and its window were gone.
TCustomForm::~TCustomForm()
{
    if (Application != nullptr)
        ToolkitAccess::RemoveWindow(*Application, impl_->window);
    // Components (the timer, the menu) go before the window that shows them.
    DestroyComponents();
}

TCanvas* TCustomForm::Canvas()
{
    return &impl_->window.Canvas();
}

// Until the window shows, the size asked for is the answer: after SetBounds(10, 20, 640, 480)
// Width gives 640, and once shown it gives the window's measured outer width.
int TCustomForm::Width() const
{
    return impl_->window.Shown() ? impl_->window.OuterWidth() : normalBounds_.Width;
}

int TCustomForm::Height() const
{
    return impl_->window.Shown() ? impl_->window.OuterHeight() : normalBounds_.Height;
}

int TCustomForm::ClientWidth() const
{
    return impl_->window.ClientWidth();
}

int TCustomForm::ClientHeight() const
{
    return impl_->window.ClientHeight();
}

void TCustomForm::SetBounds(int left, int top, int width, int height)
{
    normalBounds_ = Bounds{left, top, width, height};
    impl_->window.SetNormalBounds(left, top, width, height);
}

void TCustomForm::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    impl_->window.SetTitle(caption);
}

void TCustomForm::SetColor(TColor color)
{
    color_ = color;
}

void TCustomForm::SetWindowState(TWindowState state)
{
    // Kept as well as passed on, because Show opens the window in this stored state.
    windowState_ = state;
    impl_->window.SwitchTo(state);
}

void TCustomForm::SetMenu(TMainMenu* menu)
{
    impl_->window.AttachMenu(menu);
}

void TCustomForm::Show()
{
    impl_->window.ShowIn(windowState_);
}

void TCustomForm::Close()
{
    // caHide is the starting value, so a form without an OnClose handler still closes; a handler
    // stops it by setting caNone.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        impl_->window.Hide();
}

// Looks up the whole property name, dotted ones such as Font.Height included, in a table built on
// the first call and shared by all forms, which is why a setter receives the form as an argument.
void TCustomForm::SetProperty(const std::string& property, const PropertyValue& value)
{
    using Setter = std::function<void(TCustomForm& form, const PropertyValue& value)>;
    // Clamps before narrowing from 64 bits, so 3000000000 becomes 2147483647 instead of wrapping.
    static constexpr auto integer = [](const PropertyValue& v) {
        return int(std::clamp<std::int64_t>(IntegerValue(v), INT32_MIN, INT32_MAX));
    };
    // The bounds are set one side at a time.
    static constexpr auto side = [](int Bounds::*member) {
        // Copies the current bounds, changes one side and applies all four: with 10, 20, 300, 200
        // stored, a Width of 640 calls SetBounds(10, 20, 640, 200).
        return [member](TCustomForm& f, const PropertyValue& v) {
            Bounds bounds = f.normalBounds_;
            bounds.*member = integer(v);
            f.SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
        };
    };
    static const std::map<std::string, Setter, std::less<>> setters{
        {"Left", side(&Bounds::Left)},
        {"Top", side(&Bounds::Top)},
        {"Width", side(&Bounds::Width)},
        {"Height", side(&Bounds::Height)},
        {"Caption", [](TCustomForm& f, const PropertyValue& v) { f.SetCaption(StringValue(v)); }},
        {"Color", [](TCustomForm& f, const PropertyValue& v) { f.SetColor(ColorValue(v)); }},
        {"Font.Charset", [](TCustomForm& f, const PropertyValue& v) { f.font_.Charset = SymbolValue(v); }},
        {"Font.Color", [](TCustomForm& f, const PropertyValue& v) { f.font_.Color = ColorValue(v); }},
        {"Font.Height", [](TCustomForm& f, const PropertyValue& v) { f.font_.Height = integer(v); }},
        {"Font.Name", [](TCustomForm& f, const PropertyValue& v) { f.font_.Name = StringValue(v); }},
        {"Font.Style", [](TCustomForm& f, const PropertyValue& v) { f.font_.Style = SymbolSetValue(v); }},
        // The menu is looked up after the form's own properties, when its component exists.
        {"Menu", [](TCustomForm& f, const PropertyValue& v) { f.menuName_ = SymbolValue(v); }},
        {"WindowState", [](TCustomForm& f, const PropertyValue& v) { f.SetWindowState(WindowStateValue(v)); }},
        // OnCreate always comes after the whole definition; the other order is not offered.
        {"OldCreateOrder",
         [](TCustomForm&, const PropertyValue& v) {
             if (BooleanValue(v))
                 ThrowInvalidPropertyValue();
         }},
        // The resolution the definition was laid out at; only the font would scale with it.
        {"PixelsPerInch", [](TCustomForm&, const PropertyValue& v) { integer(v); }},
        {"TextHeight", [](TCustomForm&, const PropertyValue& v) { integer(v); }},
        {"OnClick", [](TCustomForm& f, const PropertyValue& v) { f.OnClick = EventValue<TNotifyEvent>(v); }},
        {"OnCreate", [](TCustomForm& f, const PropertyValue& v) { f.OnCreate = EventValue<TNotifyEvent>(v); }},
        {"OnPaint", [](TCustomForm& f, const PropertyValue& v) { f.OnPaint = EventValue<TNotifyEvent>(v); }},
        {"OnResize", [](TCustomForm& f, const PropertyValue& v) { f.OnResize = EventValue<TNotifyEvent>(v); }},
        {"OnKeyDown", [](TCustomForm& f, const PropertyValue& v) { f.OnKeyDown = EventValue<TKeyEvent>(v); }},
        {"OnClose", [](TCustomForm& f, const PropertyValue& v) { f.OnClose = EventValue<TCloseEvent>(v); }},
    };
    const auto setter = setters.find(property);
    if (setter == setters.end())
        TControl::SetProperty(property, value);
    else
        setter->second(*this, value);
}

void TCustomForm::InsertChild(TComponent*)
{
    // The form owns every component of its definition already.
}

void TCustomForm::ResolveMenu()
{
    if (menuName_.empty())
        return;
    // The cast gives null for a component of another class as well as for a null result, so both
    // end in the same error.
    auto* menu = dynamic_cast<TMainMenu*>(FindComponent(menuName_));
    if (menu == nullptr)
        throw Exception(Format(FailureText::ErrorReading, {Name(), ".", "Menu", "Invalid property value"}));
    SetMenu(menu);
}

// The order matters: the menu is looked up by name among components that ApplyDefinition has
// created, and OnCreate finds the menu attached and the layout done. An exception from the earlier
// steps leaves OnCreate unraised.
void TCustomForm::ReadDefinition(std::string_view className, std::string_view definition, const FormBindings& bindings)
{
    ApplyDefinition(*this, className, ParseDefinition(definition), bindings);
    ResolveMenu();
    impl_->window.LayOut();
    if (OnCreate)
        Dispatch([this] { OnCreate(this); });
}
