// The window definition: a text that names a form's components, their properties and handlers.
//
//   Form1: TForm1 {               # an object: name, class, then its properties and nested objects
//     Caption = "Form1"           # strings in double quotes, \" and \\ escaped
//     Width = 696                 # integers, possibly negative
//     Font.Style = []             # sets of identifiers
//     OnClick = FormClick         # identifiers: handlers, components or named constants
//     Timer1: TTimer { Interval = 100 }
//   }
#pragma once

#include "Component.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct DefinitionValue {
    enum class Kind { Integer, String, Boolean, Identifier, Set } Kind;
    std::int64_t Integer = 0;
    std::string Text;        // a string's text or an identifier
    SymbolSet Members;       // a set's identifiers
};

struct DefinitionObject;

struct DefinitionProperty {
    std::string Name;
    DefinitionValue Value;
};

// Properties and nested objects in the order the text gives them, which is the order they are applied in.
struct DefinitionObject {
    std::string Name;
    std::string ClassName;
    std::vector<std::variant<DefinitionProperty, DefinitionObject>> Entries;
};

// Throws Exception naming the line of the first defect.
DefinitionObject ParseDefinition(std::string_view text);

class FormBindings;

// Applies a parsed definition to root (the form): creates the nested components, owned by root and
// bound to its fields, and sets every property in order. A failure names component and property:
// "Error reading Timer1.OnTimer: Not enough timers available". A field of the bindings that names no
// component of the definition is a failure too.
void ApplyDefinition(TComponent& root, std::string_view className, const DefinitionObject& definition,
                     const FormBindings& bindings);
