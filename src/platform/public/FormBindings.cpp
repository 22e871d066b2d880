// Looks up a form's fields and handlers by the names its window definition uses.
#include "FormBindings.h"

#include "Exception.h"

#include <algorithm>

// Searches the lists that Field and Handler filled, by exact name, to store components in the
// form's fields, check that no field lacks one, and find handlers.
void FormBindings::BindField(const std::string& name, TComponent* component) const
{
    for (const auto& [fieldName, bind] : fields_)
        if (fieldName == name)
            bind(component);
}

void FormBindings::RequireEveryField(std::string_view className, const std::vector<std::string>& components) const
{
    for (const auto& [fieldName, bind] : fields_)
        if (std::find(components.begin(), components.end(), fieldName) == components.end())
            throw Exception(Format("Field %s.%s has no component in the window definition",
                                   {std::string(className), fieldName}));
}

// The pointer leads into handlers_, so a later Handler call may invalidate it; of two handlers
// with one name the first is found.
const TEventHandler* FormBindings::FindHandler(const std::string& name) const
{
    for (const auto& [handlerName, handler] : handlers_)
        if (handlerName == name)
            return &handler;
    return nullptr;
}
