// Objects of the window definition: components with a name, an owner and properties set by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

using TShiftState = unsigned;
enum TShiftFlag : TShiftState { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TEventHandler = std::variant<TNotifyEvent, TKeyEvent, TCloseEvent>;

class TComponent;

// A value as the window definition writes it. Identifiers that name a handler arrive as
// TEventHandler, identifiers that name a component as TComponent*, other identifiers as Symbol.
struct Symbol {
    std::string Name;
    friend bool operator==(const Symbol&, const Symbol&) = default;
};
using SymbolSet = std::vector<std::string>;
using PropertyValue = std::variant<std::int64_t, std::string, bool, Symbol, SymbolSet, TEventHandler, TComponent*>;

class TComponent : public TObject {
public:
    // The owner is recorded here; it takes the component over with Adopt and destroys it with itself.
    explicit TComponent(TComponent* owner) : owner_(owner) {}
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    TComponent* Owner() const { return owner_; }
    TComponent* FindComponent(const std::string& name) const;
    TComponent* Adopt(std::unique_ptr<TComponent> component);

    // Sets a property as the window definition names it; throws Exception for an unknown
    // property or a value of the wrong kind.
    virtual void SetProperty(const std::string& property, const PropertyValue& value);
    // Takes a component that the definition nests inside this one.
    virtual void InsertChild(TComponent* child);

protected:
    // Destroys the owned components now, for an owner whose own teardown must come after them.
    void DestroyComponents();
    static std::int64_t IntegerValue(const PropertyValue& value);
    static const std::string& StringValue(const PropertyValue& value);
    static bool BooleanValue(const PropertyValue& value);
    template <typename Event>
    static Event EventValue(const PropertyValue& value);

private:
    std::string name_;
    TComponent* owner_;
    std::vector<std::unique_ptr<TComponent>> owned_;
};

[[noreturn]] void ThrowInvalidPropertyValue();
[[noreturn]] void ThrowUnknownProperty(const std::string& property);

template <typename Event>
Event TComponent::EventValue(const PropertyValue& value)
{
    if (const auto* handler = std::get_if<TEventHandler>(&value))
        if (const auto* event = std::get_if<Event>(handler))
            return *event;
    ThrowInvalidPropertyValue();
}
