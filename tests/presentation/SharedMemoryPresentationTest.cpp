// The program on a real X server (an Xvfb of the test's own), where the window presents through shared
// memory: what a frame allocates, and what reaches the window.
#include "AllocationCounter.h"
#include "FormWindow.h"
#include "ProgramScratch.h"
#include "ToolkitAccess.h"
#include "Unit1.h"
#include "XServer.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// Last: Xlib's macros (None, Bool...) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The frame loop calls Application->ProcessMessages once per frame, as its last step. The observer
// tells the test where one frame's own steps end and the next one's begin: counting is off inside the
// pump, where Qt dispatches events (the timer's tick and its caption string among them), and on
// everywhere else from the end of the first frame's pump on. What is counted is therefore exactly the
// frames' own steps, from the bounce tests to the count: restoring the strips, composing, presenting
// (copying into shared memory and queueing the puts), and the send to the X server at the end of the
// frame. After `framesLeft` pumps the loop is stopped.
class FrameSteps final : public PumpObserver {
public:
    void PumpStarting() override { AllocationCounter::Stop(); }
    void PumpFinished() override
    {
        if (--framesLeft <= 0)
            Running = false;
        else
            AllocationCounter::Start();
    }

    int framesLeft = 0;
};

} // namespace

namespace {

struct Case {
    const char* name;
    bool largeOpaque; // else the normal sprite with its colour key, as at start-up
};

class SharedMemoryPresentationTest : public testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<XServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        if (!server_->Running())
            GTEST_SKIP() << "no Xvfb to run the window in";
        scratch_.emplace("presentation");

        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", server_->Display().c_str());
        static char name[] = "presentation_test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<TApplication>(1, argv);
        Application->SetPumpObserver(&frameSteps_);
        Application->CreateForm(Form1);
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitFor([] { return ToolkitAccess::Window(*Form1).windowHandle()->isExposed(); }, 5000));
        ASSERT_TRUE(ToolkitAccess::Window(*Form1).PaintsOnScreen()) << "the window does not present through shared memory";
    }

    void TearDown() override
    {
        application_.reset();
        scratch_.reset();
    }

    // Runs the animation for the given number of frames, from a click or a size choice.
    void Animate(int frames)
    {
        frameSteps_.framesLeft = frames;
        if (GetParam().largeOpaque) {
            Form1->transparent1Click(Form1);
            Form1->largeBitmapClick(Form1);
        } else {
            QTest::mouseClick(&ToolkitAccess::Window(*Form1).View(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        }
    }

    static std::unique_ptr<XServer> server_;
    std::optional<ProgramScratch> scratch_;
    std::unique_ptr<TApplication> application_;
    FrameSteps frameSteps_;
};

std::unique_ptr<XServer> SharedMemoryPresentationTest::server_;

TEST_P(SharedMemoryPresentationTest, FramesAfterTheFirstAllocateNothing)
{
    // Enough frames to bounce off the window's bottom edge and to go round the shared memory ring
    // several times with the large sprite.
    constexpr int kFrames = 600;
    Form1->Timer1->SetEnabled(false);
    const std::uint64_t before = AllocationCounter::Count();
    Animate(kFrames);
    EXPECT_EQ(FrameCount, kFrames);
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
}

TEST_P(SharedMemoryPresentationTest, WindowShowsTheSurfaceAfterTheLastFrame)
{
    Form1->Timer1->SetEnabled(false);
    Animate(300);
    ASSERT_EQ(FrameCount, 300);
    // Another connection reads the window once the server has carried out the program's requests.
    auto* qtDisplay = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    XSync(qtDisplay, False);
    Display* reader = XOpenDisplay(server_->Display().c_str());
    ASSERT_NE(reader, nullptr);
    const PixelBuffer& surface = Form1->Canvas()->Pixels();
    XImage* image = XGetImage(reader, ToolkitAccess::Window(*Form1).View().winId(), 0, 0, unsigned(surface.Width()),
                              unsigned(surface.Height()), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    int differing = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            differing += (XGetPixel(image, x, y) & 0xFFFFFF) != ColorOf(surface.At(x, y));
    XDestroyImage(image);
    XCloseDisplay(reader);
    EXPECT_EQ(differing, 0);
    // The sprite is in the picture that was compared, not only the backdrop.
    EXPECT_EQ(SpriteX, 300);
}

INSTANTIATE_TEST_SUITE_P(Sprites, SharedMemoryPresentationTest,
                         testing::Values(Case{"NormalKeyed", false}, Case{"LargeOpaque", true}),
                         [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
