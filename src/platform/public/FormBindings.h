// What a form class tells its window definition: the fields that receive its components, and its handlers.
#pragma once

#include "Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class FormBindings {
public:
    template <typename Component>
    FormBindings& Field(std::string_view name, Component*& field);
    template <typename Form, typename... Args>
    FormBindings& Handler(std::string_view name, Form* form, void (Form::*method)(TObject*, Args...));

    // Stores the component in the field of its name, if the form has one; a component of another class
    // than the field's is an invalid value.
    void BindField(const std::string& name, TComponent* component) const;
    // Throws when a field names no component of the definition: the form would go on with a null field.
    void RequireEveryField(std::string_view className, const std::vector<std::string>& components) const;
    const TEventHandler* FindHandler(const std::string& name) const;

private:
    std::vector<std::pair<std::string, std::function<void(TComponent*)>>> fields_;
    std::vector<std::pair<std::string, TEventHandler>> handlers_;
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
