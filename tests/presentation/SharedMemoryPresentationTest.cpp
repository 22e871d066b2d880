// The program on a real X server (an Xvfb of the test's own), where the window presents through shared
// memory: what a frame allocates, and what reaches the window.
#include "AllocationHook.h"
#include "FormWindow.h"
#include "MenuLoop.h"
#include "ProgramScratch.h"
#include "SceneCheck.h"
#include "ToolkitAccess.h"
#include "Unit1.h"
#include "XServer.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Last: Xlib's macros (None, Bool...) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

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
        if (framesLeft == markAt && atMark)
            atMark();
        if (Running)
            AllocationCounter::Start();
    }

    int framesLeft = 0;
    // Run once, outside the counted steps, when this many frames are left.
    int markAt = -1;
    std::function<void()> atMark;
};

} // namespace

namespace {

struct Case {
    const char* name;
    bool large;  // else the normal sprite, as at start-up
    bool opaque; // else with its colour key, as at start-up
    int batch;   // frames sent together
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
        Application->SetFrameBatch(GetParam().batch);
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
        if (GetParam().opaque)
            Form1->transparent1Click(Form1);
        if (GetParam().large) {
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

// Every frame looks for an open menu to wait for, also between the pumps that dispatch events.
TEST_P(SharedMemoryPresentationTest, LookingForAnOpenMenuWhenNoneIsAllocatesNothing)
{
    const std::uint64_t before = AllocationCounter::Count();
    AllocationCounter::Start();
    for (int i = 0; i < 100; ++i)
        WaitWhileMenuOpen();
    AllocationCounter::Stop();
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
}

TEST_P(SharedMemoryPresentationTest, WindowShowsTheSceneAfterTheLastFrame)
{
    Form1->Timer1->SetEnabled(false);
    Animate(300);
    ASSERT_EQ(FrameCount, 300);
    // The window's pixels live on the server alone: another connection reads them once the server has
    // carried out the program's requests.
    auto* qtDisplay = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    XSync(qtDisplay, False);
    Display* reader = XOpenDisplay(server_->Display().c_str());
    ASSERT_NE(reader, nullptr);
    const int width = Form1->ClientWidth(), height = Form1->ClientHeight();
    XImage* image = XGetImage(reader, ToolkitAccess::Window(*Form1).View().winId(), 0, 0, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    PixelBuffer shown(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            shown.Set(x, y, PixelOf(TColor(XGetPixel(image, x, y) & 0xFFFFFF)));
    XDestroyImage(image);
    XCloseDisplay(reader);
    const PixelBuffer expected = ExpectedScene(width, height, Backdrop->Pixels(),
                                               SceneSprite{Sprite->Pixels(), Sprite->Keyed(), SpriteX, SpriteY});
    EXPECT_EQ(CompareScene(expected, shown).differingPixels, 0);
    // The sprite is in the picture that was compared, not only the backdrop.
    EXPECT_EQ(SpriteX, 300);
}

// Every frame is one put of its box, clipped to the strips and the sprite: of the rectangles it damages,
// only the sprite's part is more than one pixel in both directions. A counter on another connection,
// made between two frames once the ones before have reached the server, sees every frame after it, also
// when they are sent in batches: none is skipped, none folded into another.
TEST_P(SharedMemoryPresentationTest, EveryFrameReachesTheServer)
{
    constexpr int kFrames = 240;
    constexpr int kCounted = 200;
    Form1->Timer1->SetEnabled(false);
    Display* counter = XOpenDisplay(server_->Display().c_str());
    ASSERT_NE(counter, nullptr);
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(counter, &damageEvent, &damageError)) {
        XCloseDisplay(counter);
        GTEST_SKIP() << "the X server has no DAMAGE extension";
    }
    auto* qtDisplay = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    const auto view = Window(ToolkitAccess::Window(*Form1).View().winId());
    frameSteps_.markAt = kCounted;
    frameSteps_.atMark = [&] {
        XSync(qtDisplay, False);
        XDamageCreate(counter, view, XDamageReportRawRectangles);
        XSync(counter, False);
        // A new counter first reports the whole window: none of the frames.
        while (XPending(counter) > 0) {
            XEvent initial;
            XNextEvent(counter, &initial);
        }
    };
    Animate(kFrames);
    ASSERT_EQ(FrameCount, kFrames);
    XSync(qtDisplay, False);
    XSync(counter, False);
    int damagedFrames = 0;
    while (XPending(counter) > 0) {
        XEvent event;
        XNextEvent(counter, &event);
        if (event.type == damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            damagedFrames += damage.area.width > 1 && damage.area.height > 1;
        }
    }
    XCloseDisplay(counter);
    EXPECT_EQ(damagedFrames, kCounted);
}

INSTANTIATE_TEST_SUITE_P(Sprites, SharedMemoryPresentationTest,
                         testing::Values(Case{"NormalKeyed", false, false, 1}, Case{"LargeOpaque", true, true, 1},
                                         Case{"LargeKeyed", true, false, 1},
                                         Case{"NormalKeyedInBatchesOf16", false, false, 16}),
                         [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
