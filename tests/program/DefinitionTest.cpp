// The window definition: a faulty one names component and property, and ends the program with 1.
#include "Exception.h"
#include "FormDefinition.h"
#include "ProgramFixture.h"

#include <QApplication>

namespace {

struct DefinitionCase {
    std::string name;
    std::string text;
    std::string message;
};

class BadDefinitionTest : public ProgramTest, public testing::WithParamInterface<DefinitionCase> {};

// A form whose definition comes from the test.
class TTestForm : public TForm {
public:
    TTestForm(TComponent* owner, const std::string& definition) : TForm(owner)
    {
        ReadDefinition("TTestForm", definition, FormBindings().Field("Timer1", Timer1).Handler("Tick", this, &TTestForm::Tick));
    }
    void Tick(TObject*) {}
    TTimer* Timer1 = nullptr;
};

TEST_P(BadDefinitionTest, FailsNamingWhatWasBeingRead)
{
    StartProgram();
    try {
        TTestForm form(Application, GetParam().text);
        FAIL() << "the definition was accepted";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Message(), GetParam().message);
    }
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
        DefinitionCase{"FormProperty", "F: TTestForm { Color = clPurple }", "Error reading F.Color: Invalid property value"},
        DefinitionCase{"UnknownClass", "F: TTestForm { B: TButton { } }", "Class TButton not found"},
        DefinitionCase{"WrongFormClass", "F: TOther { }", "Invalid window definition: TOther, not TTestForm"},
        DefinitionCase{"Syntax", "F: TTestForm {\n  Width = \n}", "Invalid window definition, line 3: name expected"}),
    [](const testing::TestParamInfo<DefinitionCase>& param) { return param.param.name; });

using EntryTest = ProgramTest;

void CreateFormWithFaultyDefinition()
{
    Application->Initialize();
    TTestForm* form = nullptr;
    form = new TTestForm(Application, "F: TTestForm { Timer1: TTimer { Interval = 100; OnTimer = Missing } }");
    delete form;
}

TEST_F(EntryTest, FailureWhileMakingTheWindowShowsApplicationErrorAndExitsWithOne)
{
    StartProgram();
    EXPECT_EQ(Application->Execute(CreateFormWithFaultyDefinition), 1);
    ASSERT_EQ(boxes_->boxes.size(), 1u);
    EXPECT_EQ(boxes_->boxes[0].title, "Application Error");
    EXPECT_EQ(boxes_->boxes[0].text, "Error reading Timer1.OnTimer: Invalid property value.");
    EXPECT_TRUE(boxes_->boxes[0].critical);
}

} // namespace
