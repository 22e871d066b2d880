// The window's events: keys, closing, resizing and repainting, with and without a running animation.
#include "ProgramFixture.h"
#include "PumpClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <vector>

namespace {

using EventsTest = ProgramTest;

struct KeyCase {
    std::string name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool ends;
};

class KeyTest : public ProgramTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, OnlyReturnEndsTheProgram)
{
    const KeyCase& c = GetParam();
    StartProgram();
    ShowWindow();
    int framesAfterKey = 0;
    bool pressed = false;
    bool terminatedByKey = false;
    Animate(60, [&](int frame) {
        if (pressed)
            ++framesAfterKey;
        if (frame == 20) {
            PressKey(c.key, c.modifiers);
            pressed = true;
            terminatedByKey = Application->Terminated();
        }
    });
    EXPECT_EQ(terminatedByKey, c.ends);
    // Return stops the loop after the frame in progress; any other key leaves it running to the end.
    EXPECT_EQ(FrameCount, c.ends ? 20 : 60);
    EXPECT_EQ(framesAfterKey, c.ends ? 0 : 40);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, true},
                    KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true},
                    KeyCase{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, true},
                    KeyCase{"CtrlAltShiftReturn", Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, true},
                    KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, false},
                    KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, false},
                    KeyCase{"LetterQ", Qt::Key_Q, Qt::NoModifier, false}),
    [](const testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

// Records at which frame the toolkit dispatches events: an event that posts itself again each time it is
// handled, and so is handled once in every dispatch.
class DispatchRecorder final : public QObject {
public:
    DispatchRecorder() { QCoreApplication::postEvent(this, new QEvent(kType)); }
    ~DispatchRecorder() override { QCoreApplication::removePostedEvents(this); }
    bool event(QEvent* event) override
    {
        if (event->type() != kType)
            return QObject::event(event);
        frames.push_back(FrameCount);
        QCoreApplication::postEvent(this, new QEvent(kType));
        return true;
    }
    std::vector<int> frames;

private:
    static constexpr auto kType = QEvent::Type(QEvent::User + 7);
};

// A frame costs less than looking for events: the animation looks for them at its first frame, and then
// at the first frame a millisecond or more after the last look. On a pump clock that the frames move on
// by a quarter of a millisecond each, that is every fourth frame, exactly.
TEST_F(EventsTest, TheAnimationHandlesEventsAboutEveryMillisecondNotEveryFrame)
{
    using namespace std::chrono_literals;
    StartProgram();
    ShowWindow();
    PumpClock clock(*Application);
    DispatchRecorder dispatches;
    constexpr int kFrames = 400;
    Animate(kFrames, [&](int) { clock.Advance(250us); });
    std::vector<int> expected;
    for (int frame = 1; frame < kFrames; frame += 4)
        expected.push_back(frame);
    std::vector<int> seen;
    std::copy_if(dispatches.frames.begin(), dispatches.frames.end(), std::back_inserter(seen),
                 [](int frame) { return frame >= 1 && frame < kFrames; });
    EXPECT_EQ(seen, expected);
}

TEST_F(EventsTest, ReturnBeforeAnyClickEndsWithoutAFrame)
{
    StartProgram();
    ShowWindow();
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Running);
    EXPECT_EQ(FrameCount, 0);
}

TEST_F(EventsTest, ClosingStopsTheAnimationAndEndsButDoesNotHideTheWindow)
{
    StartProgram();
    ShowWindow();
    Animate(1000, [&](int frame) {
        if (frame == 30)
            Window().close();
    });
    EXPECT_EQ(FrameCount, 30);
    EXPECT_FALSE(Running);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(EventsTest, ResizeDuringTheRunSendsTheSpriteToTheCornerAndKeepsCounting)
{
    StartProgram({1000, 700});
    ShowWindow();
    std::vector<std::pair<int, int>> afterResize;
    bool resized = false;
    Animate(60, [&](int frame) {
        if (resized && afterResize.size() < 2)
            afterResize.emplace_back(SpriteX, SpriteY);
        if (frame == 40 && !resized) {
            Form1->SetWindowState(TWindowState::wsNormal);
            EXPECT_TRUE(WaitFor([] { return SpriteX == 0; }));
            resized = true;
        }
    });
    EXPECT_EQ(afterResize, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
    EXPECT_EQ(FrameCount, 60) << "a resize neither restarts nor resets the count";
    EXPECT_EQ(Form1->ClientWidth(), Surface().Width()) << "the surface follows the client area";
    EXPECT_EQ(Surface(), ExpectedSurface(SpriteX, SpriteY));
}

// The outer size the bounce reads is read again after any event: a resize that the program did not ask
// for (the user drags the frame) is the bounce's once the toolkit has it, frame after frame.
TEST_F(EventsTest, AResizeTheProgramDidNotAskForReachesTheBounce)
{
    StartProgram({1000, 700});
    ShowWindow();
    Form1->SetWindowState(TWindowState::wsNormal);
    ASSERT_TRUE(WaitFor([] { return Form1->Width() == 696 && Form1->Height() == 480; }));
    std::pair<int, int> outerAtTheLastFrame;
    Animate(30, [&](int frame) {
        if (frame == 10)
            Window().resize(Window().width() - 100, Window().height() - 50);
        if (frame == 30)
            outerAtTheLastFrame = {Form1->Width(), Form1->Height()};
    });
    EXPECT_EQ(outerAtTheLastFrame, std::pair(596, 430)) << "twenty frames after the resize";
    EXPECT_TRUE(WaitFor([] { return Form1->Width() == 596 && Form1->Height() == 430; }))
        << "the outer size stays " << Form1->Width() << " x " << Form1->Height();
}

// The first restore applies the normal bounds a moment later, once the window system has the normal
// frame. Maximized again before that moment, the window keeps the maximized size: a resize then would
// part the toolkit's size from the window system's, which keeps the window as its state wants it.
TEST_F(EventsTest, MaximizedAgainRightAfterTheFirstRestoreKeepsTheMaximizedSize)
{
    StartProgram({1000, 700});
    ShowWindow();
    const QRect maximized = Window().geometry();
    Form1->SetWindowState(TWindowState::wsNormal);
    Form1->SetWindowState(TWindowState::wsMaximized);
    ASSERT_TRUE(WaitFor([&] { return Window().isMaximized() && Window().geometry() == maximized; }));
    const bool resized = WaitFor([&] { return Window().geometry() != maximized; });
    EXPECT_FALSE(resized) << "resized to " << Window().width() << " x " << Window().height() << " while maximized";
    EXPECT_EQ(std::pair(Form1->Width(), Form1->Height()), std::pair(1000, 700));

    Form1->SetWindowState(TWindowState::wsNormal);
    EXPECT_TRUE(WaitFor([] { return Form1->Width() == 696 && Form1->Height() == 480; }))
        << "the next restore gives the normal bounds, not " << Form1->Width() << " x " << Form1->Height();
}

TEST_F(EventsTest, RepaintShowsTheBackdropOnlyAndButtonFaceBeyondIt)
{
    WriteBackdrop("blu.bmp", 300, 200);
    StartProgram();
    ShowWindow();
    Animate(50);
    ASSERT_NE(Surface(), ExpectedSurface(-10000, -10000)) << "the sprite is on screen before the repaint";
    Window().View().repaint();
    EXPECT_EQ(Surface(), ExpectedSurface(-10000, -10000));
    EXPECT_EQ(Surface().At(299, 199), Backdrop->Pixels().At(299, 199));
    EXPECT_EQ(Surface().At(300, 0), PixelOf(clBtnFace));
}

} // namespace
