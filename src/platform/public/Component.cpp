// Ownership of components and the properties every component has.
#include "Component.h"

#include "Exception.h"


// Owned components sit in a list of unique pointers in the order of their adoption, and leaving
// that list is what destroys them. Destruction goes through DestroyComponents, which a derived
// destructor may call earlier; the call here then finds an empty list. Properties arrive by name
// with a variant value, and an unknown name or a value of the wrong type ends in an exception.
TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    // Newest first, while their owner is still whole.
    while (!owned_.empty())
        owned_.pop_back();
}

TComponent* TComponent::Adopt(std::unique_ptr<TComponent> component)
{
    return owned_.emplace_back(std::move(component)).get();
}

// Searches direct children only, and the earliest adopted wins where names repeat; nullptr when
// none matches.
TComponent* TComponent::FindComponent(const std::string& name) const
{
    for (const auto& component : owned_)
        if (component->name_ == name)
            return component.get();
    return nullptr;
}

void TComponent::SetProperty(const std::string& property, const PropertyValue& value)
{
    if (property == "Name") {
        name_ = StringValue(value);
    } else if (property == "Left" || property == "Top") {
        // The result is dropped, but a value that is not an integer still throws.
        IntegerValue(value); // where the designer placed a component without a window; no effect when running
    } else {
        ThrowUnknownProperty(property);
    }
}

void TComponent::InsertChild(TComponent*)
{
    throw Exception("Invalid nesting of components");
}

std::int64_t TComponent::IntegerValue(const PropertyValue& value)
{
    // The held type must match exactly: a bool is refused, not converted.
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number;
    ThrowInvalidPropertyValue();
}

const std::string& TComponent::StringValue(const PropertyValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    ThrowInvalidPropertyValue();
}

bool TComponent::BooleanValue(const PropertyValue& value)
{
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag;
    ThrowInvalidPropertyValue();
}

void ThrowInvalidPropertyValue()
{
    throw Exception("Invalid property value");
}

void ThrowUnknownProperty(const std::string& property)
{
    throw Exception(Format("Property %s does not exist", {property}));
}
