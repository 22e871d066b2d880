// Reads the window definition's text and applies it to a form's components.
#include "FormDefinition.h"

#include "Exception.h"
#include "FormBindings.h"
#include "Menu.h"
#include "Timer.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <memory>

namespace {

// Turns definition text into a tree of objects and applies that tree to a live form, in two
// separate passes. Parser is a recursive descent reader: its methods share one position in the
// text, move it forward as they recognise tokens, and throw at the first defect. Apply then walks
// the finished tree depth first, turning values into property values through Resolve and making
// nested components from the table of classes. Since parsing ends before applying starts, a syntax
// error leaves the form untouched.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    DefinitionObject Definition()
    {
        DefinitionObject root = Object(Identifier());
        // Blanks and comments may follow the closing brace; anything else is refused.
        SkipSpace();
        if (position_ != text_.size())
            Fail("text after the form's end");
        return root;
    }

private:
    // The caller has already read the name, so reading starts at the colon.
    DefinitionObject Object(std::string name)
    {
        Expect(':');
        DefinitionObject object{std::move(name), Identifier(), {}};
        Expect('{');
        // At the end of the text this finds no brace, and Identifier() then fails, so a missing
        // brace cannot loop forever.
        while (!Accept('}')) {
            std::string entryName = Identifier();
            if (Accept(':')) {
                // Accept() has just consumed the colon that Object() expects to read itself, so
                // step back onto it.
                --position_;
                object.Entries.emplace_back(Object(std::move(entryName)));
                continue;
            }
            // Two appends, not "." + Identifier(): GCC 12 at -O3 warns falsely (-Wrestrict) on that sum.
            while (Accept('.'))
                entryName.append(".").append(Identifier());
            Expect('=');
            object.Entries.emplace_back(DefinitionProperty{std::move(entryName), Value()});
            // The semicolon is optional: "A = 1 B = 2" reads as two properties.
            Accept(';');
        }
        return object;
    }

    // The first character picks the kind: a quote, a minus or digit, a bracket, otherwise a word.
    DefinitionValue Value()
    {
        SkipSpace();
        const char c = Peek();
        if (c == '"')
            return {DefinitionValue::Kind::String, 0, QuotedString(), {}};
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return {DefinitionValue::Kind::Integer, Integer(), {}, {}};
        if (Accept('[')) {
            DefinitionValue set{DefinitionValue::Kind::Set, 0, {}, {}};
            if (!Accept(']')) {
                // A name must follow each comma, so "[a, b]" is read and "[a,]" fails.
                do
                    set.Members.push_back(Identifier());
                while (Accept(','));
                Expect(']');
            }
            return set;
        }
        std::string word = Identifier();
        // A boolean travels in the Integer member as 1 or 0, and Resolve turns it back.
        if (word == "true" || word == "false")
            return {DefinitionValue::Kind::Boolean, word == "true", {}, {}};
        return {DefinitionValue::Kind::Identifier, 0, std::move(word), {}};
    }

    std::int64_t Integer()
    {
        const std::size_t start = position_;
        if (Peek() == '-')
            ++position_;
        while (std::isdigit(static_cast<unsigned char>(Peek())))
            ++position_;
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + position_, value);
        // Catches a lone "-" and numbers outside 64 bits, such as 9223372036854775808.
        if (error != std::errc() || end != text_.data() + position_)
            Fail("bad integer");
        return value;
    }

    // Expects the position on the opening quote and leaves it after the closing one.
    std::string QuotedString()
    {
        ++position_;
        std::string text;
        while (Peek() != '"') {
            if (Peek() == '\0' || Peek() == '\n')
                Fail("unterminated string");
            // The character after a backslash is taken as it stands: \" gives a quote, and \n the
            // letter n.
            if (Peek() == '\\')
                ++position_;
            text += text_[position_++];
        }
        ++position_;
        return text;
    }

    // A name may start with a digit, but Value() takes a leading digit for an integer first.
    std::string Identifier()
    {
        SkipSpace();
        const std::size_t start = position_;
        while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_')
            ++position_;
        if (start == position_)
            Fail("name expected");
        return std::string(text_.substr(start, position_ - start));
    }

    // Leading space stays skipped even when the character does not match.
    bool Accept(char c)
    {
        SkipSpace();
        if (Peek() != c)
            return false;
        ++position_;
        return true;
    }

    void Expect(char c)
    {
        if (!Accept(c))
            Fail(std::string("'") + c + "' expected");
    }

    // Past the end it gives '\0', which matches no token, so the scanning loops stop there.
    char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

    void SkipSpace()
    {
        while (position_ < text_.size()) {
            // The line break ending a comment is left for the isspace branch.
            if (text_[position_] == '#')
                while (position_ < text_.size() && text_[position_] != '\n')
                    ++position_;
            else if (std::isspace(static_cast<unsigned char>(text_[position_])))
                ++position_;
            else
                break;
        }
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        std::size_t line = 1;
        for (std::size_t i = 0; i < position_ && i < text_.size(); ++i)
            line += text_[i] == '\n';
        throw Exception(Format("Invalid window definition, line %s: %s", {std::to_string(line), what}));
    }

    // A view, not a copy: the text must outlive the parser.
    std::string_view text_;
    std::size_t position_ = 0;
};

using ComponentFactory = std::function<std::unique_ptr<TComponent>(TComponent* owner)>;

// A component class can be nested in a definition only if it is listed here.
const std::map<std::string, ComponentFactory, std::less<>>& ComponentClasses()
{
    static const std::map<std::string, ComponentFactory, std::less<>> classes{
        {"TTimer", [](TComponent* owner) { return std::make_unique<TTimer>(owner); }},
        {"TMainMenu", [](TComponent* owner) { return std::make_unique<TMainMenu>(owner); }},
        {"TMenuItem", [](TComponent* owner) { return std::make_unique<TMenuItem>(owner); }},
    };
    return classes;
}

PropertyValue Resolve(const DefinitionProperty& property, const FormBindings& bindings)
{
    const DefinitionValue& value = property.Value;
    switch (value.Kind) {
    case DefinitionValue::Kind::Integer:
        return value.Integer;
    case DefinitionValue::Kind::String:
        return value.Text;
    case DefinitionValue::Kind::Boolean:
        return value.Integer != 0;
    case DefinitionValue::Kind::Set:
        return value.Members;
    case DefinitionValue::Kind::Identifier:
        break;
    }
    // The property's name alone decides: "OnClick = FormClick" looks up a handler, while an
    // identifier under another name becomes a Symbol.
    if (property.Name.starts_with("On")) {
        const TEventHandler* handler = bindings.FindHandler(value.Text);
        if (handler == nullptr)
            ThrowInvalidPropertyValue();
        return *handler;
    }
    return Symbol{value.Text};
}

// Applies the object's entries in order; the names of the components it makes go to `made`.
void Apply(TComponent& component, TComponent& root, const DefinitionObject& object, const FormBindings& bindings,
           std::vector<std::string>& made)
{
    for (const auto& entry : object.Entries) {
        if (const auto* property = std::get_if<DefinitionProperty>(&entry)) {
            // Covers one property only. The recursive call below stays outside, so a nested
            // failure is prefixed once, with its own object's name.
            try {
                component.SetProperty(property->Name, Resolve(*property, bindings));
            } catch (const Exception& failure) {
                throw Exception(Format(FailureText::ErrorReading, {object.Name, ".", property->Name, failure.Message()}));
            }
            continue;
        }
        const auto& child = std::get<DefinitionObject>(entry);
        const auto found = ComponentClasses().find(child.ClassName);
        if (found == ComponentClasses().end())
            throw Exception(Format("Class %s not found", {child.ClassName}));
        // Root owns components of every depth; the nesting is recorded separately by InsertChild,
        // once the child's own entries are applied.
        TComponent* created = root.Adopt(found->second(&root));
        created->SetProperty("Name", child.Name);
        bindings.BindField(child.Name, created);
        made.push_back(child.Name);
        Apply(*created, root, child, bindings, made);
        component.InsertChild(created);
    }
}

} // namespace

// The result holds its own strings, so the text may go once this returns.
DefinitionObject ParseDefinition(std::string_view text)
{
    return Parser(text).Definition();
}

void ApplyDefinition(TComponent& root, std::string_view className, const DefinitionObject& definition,
                     const FormBindings& bindings)
{
    // Checked before the form is changed. A later failure does not undo the entries already
    // applied.
    if (definition.ClassName != className)
        throw Exception(Format("Invalid window definition: %s, not %s", {definition.ClassName, std::string(className)}));
    root.SetProperty("Name", definition.Name);
    std::vector<std::string> made;
    Apply(root, root, definition, bindings, made);
    // Comes last because it needs the names from all levels of nesting.
    bindings.RequireEveryField(className, made);
}
