// The window definition on a real form: a faulty one names component and property, and ends the program
// with 1.
#include "DefinitionCase.h"
#include "Exception.h"
#include "ProgramFixture.h"

namespace {

class BadDefinitionTest : public ProgramTest, public testing::WithParamInterface<DefinitionCase> {};

// A form whose definition comes from the test.
class TTestForm : public TForm {
public:
    TTestForm(TComponent* owner, const std::string& definition) : TForm(owner)
    {
        // Reading happens in the constructor body, after Timer1 has been initialised to null. The
        // bindings offer the definition one field name, Timer1, and one handler name, Tick; any
        // other handler name has nothing to resolve to.
        ReadDefinition("TTestForm", definition, FormBindings().Field("Timer1", Timer1).Handler("Tick", this, &TTestForm::Tick));
    }
    void Tick(TObject*) {}
    TTimer* Timer1 = nullptr;
};

TEST_P(BadDefinitionTest, FailsNamingWhatWasBeingRead)
{
    StartProgram();
    // StartProgram comes first because the form takes Application as its owner. The form is a
    // local of the callback, so the failure has to come out of its constructor, while the
    // definition is being read.
    ExpectDefinitionFailure(GetParam(), [](const std::string& text) { TTestForm form(Application, text); });
}

// The form's own properties; the reader's syntax and the nested components have a unit test of their own.
INSTANTIATE_TEST_SUITE_P(
    Table, BadDefinitionTest,
    testing::Values(
        DefinitionCase{"FormColor", "F: TTestForm { Color = clPurple }", "Error reading F.Color: Invalid property value"},
        DefinitionCase{"FormUnknownProperty", "F: TTestForm { Speed = 3 }",
                       "Error reading F.Speed: Property Speed does not exist"},
        DefinitionCase{"FormWindowState", "F: TTestForm { WindowState = wsHuge }",
                       "Error reading F.WindowState: Invalid property value"},
        DefinitionCase{"FormFontStyleNotASet", "F: TTestForm { Font.Style = fsBold }",
                       "Error reading F.Font.Style: Invalid property value"},
        DefinitionCase{"FormOldCreateOrder", "F: TTestForm { OldCreateOrder = true }",
                       "Error reading F.OldCreateOrder: Invalid property value"},
        DefinitionCase{"FormMenuNamesNoMenu", "F: TTestForm { Menu = Timer1 Timer1: TTimer { } }",
                       "Error reading F.Menu: Invalid property value"}),
    DefinitionCaseName);

using EntryTest = ProgramTest;

// The definition names the handler Missing, which TTestForm does not bind, so the constructor is
// expected to throw. The new expression then releases the memory itself, form is never assigned,
// and the delete is reached only if the definition was accepted.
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
    // Execute is expected to turn the exception into exit code 1 and exactly one critical box. Its
    // text carries a closing full stop, which the expected messages in the table above do not
    // have.
    EXPECT_EQ(Application->Execute(CreateFormWithFaultyDefinition), 1);
    ASSERT_EQ(boxes_->boxes.size(), 1u);
    EXPECT_EQ(boxes_->boxes[0].title, "Application Error");
    EXPECT_EQ(boxes_->boxes[0].text, "Error reading Timer1.OnTimer: Invalid property value.");
    EXPECT_TRUE(boxes_->boxes[0].critical);
}

} // namespace
