// The menu items on Qt's actions and menus; each pick of an item enters the program through Dispatch.
#include "Menu.h"

#include "Dispatch.h"
#include "ToolkitAccess.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

struct TMenuItem::Impl {
    QAction action;
    // Made with the first sub-item; an item without one is a plain command.
    std::unique_ptr<QMenu> submenu;
};

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), impl_(std::make_unique<Impl>())
{
    QObject::connect(&impl_->action, &QAction::triggered, [this] {
        Dispatch([this] {
            // A checkable action toggles itself before anyone hears of it; Checked alone decides.
            ShowCheckMark();
            if (OnClick)
                OnClick(this);
        });
    });
}

TMenuItem::~TMenuItem() = default;

QAction& ToolkitAccess::Action(const TMenuItem& item)
{
    return item.impl_->action;
}

void TMenuItem::SetCaption(const std::string& caption)
{
    caption_ = caption;
    impl_->action.setText(QString::fromStdString(caption));
    if (impl_->submenu)
        impl_->submenu->setTitle(impl_->action.text());
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    ShowCheckMark();
}

void TMenuItem::ShowCheckMark()
{
    // The style draws an empty box beside any checkable item, so only a checked item is checkable.
    const QSignalBlocker quiet(&impl_->action);
    impl_->action.setCheckable(checked_);
    impl_->action.setChecked(checked_);
}

void TMenuItem::Add(TMenuItem* item)
{
    if (!impl_->submenu) {
        impl_->submenu = std::make_unique<QMenu>(impl_->action.text());
        impl_->action.setMenu(impl_->submenu.get());
    }
    impl_->submenu->addAction(&item->impl_->action);
    items_.push_back(item);
}

void TMenuItem::SetProperty(const std::string& property, const PropertyValue& value)
{
    if (property == "Caption")
        SetCaption(StringValue(value));
    else if (property == "Checked")
        SetChecked(BooleanValue(value));
    else if (property == "OnClick")
        OnClick = EventValue<TNotifyEvent>(value);
    else
        TComponent::SetProperty(property, value);
}

void TMenuItem::InsertChild(TComponent* child)
{
    auto* item = dynamic_cast<TMenuItem*>(child);
    if (item == nullptr)
        TComponent::InsertChild(child);
    Add(item);
}

struct TMainMenu::Impl {
    // The window's bar, once the menu is attached to one.
    QMenuBar* bar = nullptr;
};

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), impl_(std::make_unique<Impl>()) {}

TMainMenu::~TMainMenu() = default;

void TMainMenu::Add(TMenuItem* item)
{
    items_.push_back(item);
    if (impl_->bar != nullptr)
        impl_->bar->addAction(&ToolkitAccess::Action(*item));
}

void ToolkitAccess::AttachMenu(TMainMenu& menu, QMenuBar& bar)
{
    menu.impl_->bar = &bar;
    for (TMenuItem* item : menu.items_)
        bar.addAction(&Action(*item));
}

void TMainMenu::InsertChild(TComponent* child)
{
    auto* item = dynamic_cast<TMenuItem*>(child);
    if (item == nullptr)
        TComponent::InsertChild(child);
    Add(item);
}
