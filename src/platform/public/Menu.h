// The window's menu bar and its items, with check marks that only the program changes.
#pragma once

#include "Component.h"

#include <memory>
#include <string>
#include <vector>

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    // '&' marks the access key, as in the toolkit.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    const std::vector<TMenuItem*>& Items() const { return items_; }
    void Add(TMenuItem* item);

    // Raised when the user picks the item, with the mouse or by its access key.
    TNotifyEvent OnClick;

    void SetProperty(const std::string& property, const PropertyValue& value) override;
    void InsertChild(TComponent* child) override;

private:
    friend class ToolkitAccess;
    void ShowCheckMark();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string caption_;
    bool checked_ = false;
    std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;

    const std::vector<TMenuItem*>& Items() const { return items_; }
    void Add(TMenuItem* item);

    void InsertChild(TComponent* child) override;

private:
    friend class ToolkitAccess;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<TMenuItem*> items_;
};
