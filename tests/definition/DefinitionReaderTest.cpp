// The window definition's reader: a faulty text or a faulty binding fails naming what was being read.
#include "DefinitionCase.h"
#include "FormBindings.h"
#include "FormDefinition.h"
#include "Timer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The root of a definition, as a form is, without a window: it takes the components nested in it.
class TTestRoot final : public TComponent {
public:
    TTestRoot() : TComponent(nullptr) {}
    void InsertChild(TComponent*) override {}
    void Tick(TObject*) {}
    TTimer* Timer1 = nullptr;
};

class BadDefinitionTest : public testing::TestWithParam<DefinitionCase> {};

TEST_P(BadDefinitionTest, FailsNamingWhatWasBeingRead)
{
    TTestRoot root;
    const FormBindings bindings = FormBindings().Field("Timer1", root.Timer1).Handler("Tick", &root, &TTestRoot::Tick);
    ExpectDefinitionFailure(GetParam(), [&](const std::string& text) {
        ApplyDefinition(root, "TTestForm", ParseDefinition(text), bindings);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadDefinitionTest,
    testing::Values(
        DefinitionCase{"UnknownProperty", "F: TTestForm { Timer1: TTimer { Speed = 3 } }",
                       "Error reading Timer1.Speed: Property Speed does not exist"},
        DefinitionCase{"WrongValueKind", "F: TTestForm { Timer1: TTimer { Interval = \"fast\" } }",
                       "Error reading Timer1.Interval: Invalid property value"},
        DefinitionCase{"NegativeInterval", "F: TTestForm { Timer1: TTimer { Interval = -5 } }",
                       "Error reading Timer1.Interval: Invalid property value"},
        DefinitionCase{"UnknownHandler", "F: TTestForm { Timer1: TTimer { OnTimer = Nowhere } }",
                       "Error reading Timer1.OnTimer: Invalid property value"},
        DefinitionCase{"UnknownClass", "F: TTestForm { B: TButton { } }", "Class TButton not found"},
        DefinitionCase{"WrongFormClass", "F: TOther { }", "Invalid window definition: TOther, not TTestForm"},
        DefinitionCase{"Syntax", "F: TTestForm {\n  Width = \n}", "Invalid window definition, line 3: name expected"},
        // The form would go on with a null field, and fail only where a handler uses it.
        DefinitionCase{"UnboundField", "F: TTestForm { Timer2: TTimer { Interval = 100 } }",
                       "Field TTestForm.Timer1 has no component in the window definition"}),
    DefinitionCaseName);

} // namespace
