#include "Form.h"

#include "Application.h"
#include "Dispatch.h"
#include "FormDefinition.h"
#include "FormWindow.h"
#include "Menu.h"

#include <QLayout>
#include <QMenuBar>

#include <map>

namespace {

const std::map<std::string, TColor, std::less<>>& NamedColors()
{
    static const std::map<std::string, TColor, std::less<>> colors{
        {"clBlack", clBlack}, {"clBlue", clBlue}, {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}};
    return colors;
}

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

} // namespace

void FormBindings::BindField(const std::string& name, TComponent* component) const
{
    for (const auto& [fieldName, bind] : fields_)
        if (fieldName == name)
            bind(component);
}

const TEventHandler* FormBindings::FindHandler(const std::string& name) const
{
    for (const auto& [handlerName, handler] : handlers_)
        if (handlerName == name)
            return &handler;
    return nullptr;
}

TCustomForm::TCustomForm(TComponent* owner) : TControl(owner), window_(std::make_unique<FormWindow>(*this)) {}

TCustomForm::~TCustomForm()
{
    // Components (the timer, the menu) go before the window that shows them.
    DestroyComponents();
}

TCanvas* TCustomForm::Canvas()
{
    return &window_->Canvas();
}

int TCustomForm::Width() const
{
    return window_->isVisible() ? window_->OuterGeometry().width() : window_->NormalBounds().width();
}

int TCustomForm::Height() const
{
    return window_->isVisible() ? window_->OuterGeometry().height() : window_->NormalBounds().height();
}

int TCustomForm::ClientWidth() const
{
    return window_->View().width();
}

int TCustomForm::ClientHeight() const
{
    return window_->View().height();
}

void TCustomForm::SetBounds(int left, int top, int width, int height)
{
    window_->SetNormalBounds(QRect(left, top, width, height));
}

void TCustomForm::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    window_->setWindowTitle(QString::fromStdString(caption));
}

void TCustomForm::SetColor(TColor color)
{
    color_ = color;
}

void TCustomForm::SetWindowState(TWindowState state)
{
    windowState_ = state;
    if (!window_->isVisible())
        return;
    switch (state) {
    case TWindowState::wsNormal: window_->showNormal(); break;
    case TWindowState::wsMinimized: window_->showMinimized(); break;
    case TWindowState::wsMaximized: window_->showMaximized(); break;
    }
}

void TCustomForm::SetMenu(TMainMenu* menu)
{
    window_->menuBar()->clear();
    if (menu != nullptr)
        menu->AttachTo(window_->menuBar());
}

void TCustomForm::Show()
{
    switch (windowState_) {
    case TWindowState::wsNormal: window_->show(); break;
    case TWindowState::wsMinimized: window_->showMinimized(); break;
    case TWindowState::wsMaximized: window_->showMaximized(); break;
    }
}

void TCustomForm::Close()
{
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        window_->hide();
}

void TCustomForm::SetProperty(const std::string& property, const PropertyValue& value)
{
    const QRect bounds = window_->NormalBounds();
    const auto integer = [&] { return int(std::clamp<std::int64_t>(IntegerValue(value), INT32_MIN, INT32_MAX)); };
    if (property == "Left")
        SetBounds(integer(), bounds.top(), bounds.width(), bounds.height());
    else if (property == "Top")
        SetBounds(bounds.left(), integer(), bounds.width(), bounds.height());
    else if (property == "Width")
        SetBounds(bounds.left(), bounds.top(), integer(), bounds.height());
    else if (property == "Height")
        SetBounds(bounds.left(), bounds.top(), bounds.width(), integer());
    else if (property == "Caption")
        SetCaption(StringValue(value));
    else if (property == "Color")
        SetColor(ColorValue(value));
    else if (property == "Font.Charset")
        font_.Charset = SymbolValue(value);
    else if (property == "Font.Color")
        font_.Color = ColorValue(value);
    else if (property == "Font.Height")
        font_.Height = integer();
    else if (property == "Font.Name")
        font_.Name = StringValue(value);
    else if (property == "Font.Style") {
        const auto* style = std::get_if<SymbolSet>(&value);
        if (style == nullptr)
            ThrowInvalidPropertyValue();
        font_.Style = *style;
    } else if (property == "Menu")
        menuName_ = SymbolValue(value); // the menu is read after the form's own properties
    else if (property == "WindowState") {
        static const std::map<std::string, TWindowState, std::less<>> states{
            {"wsNormal", TWindowState::wsNormal}, {"wsMinimized", TWindowState::wsMinimized},
            {"wsMaximized", TWindowState::wsMaximized}};
        const auto state = states.find(SymbolValue(value));
        if (state == states.end())
            ThrowInvalidPropertyValue();
        SetWindowState(state->second);
    } else if (property == "OldCreateOrder") {
        // OnCreate always comes after the whole definition; the other order is not offered.
        if (BooleanValue(value))
            ThrowInvalidPropertyValue();
    } else if (property == "PixelsPerInch" || property == "TextHeight")
        integer(); // the resolution the definition was laid out at; only the font would scale with it
    else if (property == "OnClick")
        OnClick = EventValue<TNotifyEvent>(value);
    else if (property == "OnCreate")
        OnCreate = EventValue<TNotifyEvent>(value);
    else if (property == "OnPaint")
        OnPaint = EventValue<TNotifyEvent>(value);
    else if (property == "OnResize")
        OnResize = EventValue<TNotifyEvent>(value);
    else if (property == "OnKeyDown")
        OnKeyDown = EventValue<TKeyEvent>(value);
    else if (property == "OnClose")
        OnClose = EventValue<TCloseEvent>(value);
    else
        TControl::SetProperty(property, value);
}

void TCustomForm::InsertChild(TComponent*)
{
    // The form owns every component of its definition already.
}

void TCustomForm::ResolveMenu()
{
    if (menuName_.empty())
        return;
    auto* menu = dynamic_cast<TMainMenu*>(FindComponent(menuName_));
    if (menu == nullptr)
        throw Exception(Format(FailureText::ErrorReading, {Name(), ".", "Menu", "Invalid property value"}));
    SetMenu(menu);
}

void TCustomForm::ReadDefinition(std::string_view className, std::string_view definition, const FormBindings& bindings)
{
    ApplyDefinition(*this, className, ParseDefinition(definition), bindings);
    ResolveMenu();
    // Lay the window out now, so that the canvas has the client area's size before the window shows.
    window_->ensurePolished();
    if (window_->layout() != nullptr)
        window_->layout()->activate();
    window_->SyncSurface();
    if (OnCreate)
        Dispatch([this] { OnCreate(this); });
}
