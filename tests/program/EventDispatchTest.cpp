// Every way from the toolkit into the layer goes through Dispatch: a failure on the way is reported and
// the program goes on.
#include "AllocationHook.h"
#include "ProgramFixture.h"

#include <QApplication>

namespace {

using EventDispatchTest = ProgramTest;

TEST_F(EventDispatchTest, SurfaceThatCannotGrowOnResizeIsReportedAndTheProgramGoesOn)
{
    StartProgram();
    ShowWindow();
    ClientView& view = Window().View();
    const int width = Surface().Width(), height = Surface().Height();
    const std::size_t refusedBefore = FailingAllocations::Refused();
    {
        // The larger surface of the resize is refused; the box and its small allocations are not.
        const FailingAllocations fault(Surface().SizeInBytes() + 1);
        view.resize(width + 40, height + 30);
    }
    ASSERT_GT(FailingAllocations::Refused(), refusedBefore) << "the resize allocated no larger surface";
    ASSERT_EQ(boxes_->boxes.size(), 1u);
    EXPECT_EQ(boxes_->boxes[0].title, Application->Title());
    EXPECT_EQ(boxes_->boxes[0].text, "Out of memory.");
    EXPECT_TRUE(boxes_->boxes[0].critical);
    EXPECT_EQ(Surface().Width(), width) << "the surface keeps its size when the larger one cannot be had";

    // The next size change succeeds and the surface follows the view again.
    view.resize(width + 20, height + 10);
    EXPECT_EQ(Surface().Width(), width + 20);
    EXPECT_EQ(Surface().Height(), height + 10);
    EXPECT_FALSE(Application->Terminated());
}

} // namespace
