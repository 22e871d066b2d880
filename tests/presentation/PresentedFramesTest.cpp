// The count of presented frames on a real X server (an Xvfb of the test's own): every frame the program
// draws is counted once, however many puts it took, from a start from idle (the first frame goes out
// with the backdrop's redraw, in the bands of one large put) or from the middle of an animation, one
// frame at a time or in batches.
#include "FormWindow.h"
#include "PresentedFrames.h"
#include "ProgramScratch.h"
#include "ToolkitAccess.h"
#include "Unit1.h"
#include "XServer.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// Counts frames from the end of the frame numbered `countFrom` (0: from the start) and stops the
// animation after `frames` frames in all.
class CountedFrames final : public PumpObserver {
public:
    CountedFrames(PresentedFrames& counter, int countFrom, int frames)
        : counter_(counter), countFrom_(countFrom), frames_(frames)
    {
        if (countFrom_ == 0)
            counter_.Begin();
    }
    void PumpStarting() override {}
    void PumpFinished() override
    {
        ++drawn_;
        if (drawn_ == countFrom_)
            counter_.Begin();
        else if (drawn_ > countFrom_)
            counter_.FrameEnded();
        if (drawn_ == frames_)
            Running = false;
    }

private:
    PresentedFrames& counter_;
    int countFrom_;
    int frames_;
    int drawn_ = 0;
};

struct Case {
    const char* name;
    int countFrom;
    int frames;
    int batch;
};

class PresentedFramesTest : public testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<XServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        if (!server_->Running())
            GTEST_SKIP() << "no Xvfb to run the window in";
        scratch_.emplace("presented");
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", server_->Display().c_str());
        static char name[] = "presented_frames_test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<TApplication>(1, argv);
        Application->SetFrameBatch(GetParam().batch);
        Application->CreateForm(Form1);
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitFor([] { return ToolkitAccess::Window(*Form1).windowHandle()->isExposed(); }, 5000));
        // The caption's ticks change no pixel of the client area, but keep the run to the frames alone.
        Form1->Timer1->SetEnabled(false);
    }

    void TearDown() override
    {
        if (Application != nullptr)
            Application->SetPumpObserver(nullptr);
        application_.reset();
        scratch_.reset();
    }

    static std::unique_ptr<XServer> server_;
    std::optional<ProgramScratch> scratch_;
    std::unique_ptr<TApplication> application_;
};

std::unique_ptr<XServer> PresentedFramesTest::server_;

TEST_P(PresentedFramesTest, EveryFrameDrawnIsCountedOnce)
{
    const Case& c = GetParam();
    PresentedFrames counter(*Form1);
    ASSERT_EQ(counter.Impossible(), "");
    CountedFrames frames(counter, c.countFrom, c.frames);
    Application->SetPumpObserver(&frames);
    QTest::mouseClick(&ToolkitAccess::Window(*Form1).View(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_FALSE(Running);
    EXPECT_EQ(counter.End(), c.frames - c.countFrom);
    EXPECT_EQ(counter.Impossible(), "");
}

// What the counter sees after the end is no frame of the count: the backdrop's redraw, a new animation.
TEST_P(PresentedFramesTest, DrawingAfterTheEndIsNotCounted)
{
    const Case& c = GetParam();
    PresentedFrames counter(*Form1);
    CountedFrames frames(counter, c.countFrom, c.frames);
    Application->SetPumpObserver(&frames);
    QTest::mouseClick(&ToolkitAccess::Window(*Form1).View(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    Application->SetPumpObserver(nullptr);
    // Drawn after the last counted frame, before the end has asked the server.
    Form1->FormPaint(Form1);
    ToolkitAccess::Window(*Form1).Flush();
    EXPECT_EQ(counter.End(), c.frames - c.countFrom);
}

INSTANTIATE_TEST_SUITE_P(Frames, PresentedFramesTest,
                         testing::Values(Case{"TheFirstFrameFromIdleAlone", 0, 1, 1},
                                         Case{"TheFirstFrameFromIdleAloneInBatchesOf16", 0, 1, 16},
                                         Case{"FromIdle", 0, 300, 1}, Case{"FromIdleInBatchesOf16", 0, 300, 16},
                                         Case{"FromTheMiddle", 100, 300, 1},
                                         Case{"FromTheMiddleInBatchesOf16", 100, 300, 16}),
                         [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
