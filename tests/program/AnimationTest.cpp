// The frame loop in the running window: motion, strips, composition, counting, restarts.
#include "ProgramFixture.h"

#include <QTest>

#include <map>
#include <tuple>

namespace {

using AnimationTest = ProgramTest;

// The outer window is 800 by 600 (the offscreen screen, maximized, no frame) and the sprite 64 by 48. The
// rule itself is tested beside it (tests/frame); here, that the window feeds it the outer size, menu bar
// included, on both axes, and that the frame composes the sprite where the rule put it.
TEST_F(AnimationTest, WorkedExampleBouncesOnTheOuterSize)
{
    StartProgram({800, 600});
    ShowWindow();
    ASSERT_EQ(Form1->Width(), 800);
    ASSERT_EQ(Form1->Height(), 600);
    ASSERT_LT(Form1->ClientHeight(), 600) << "the menu bar is part of the outer size";

    std::map<int, std::pair<int, int>> at;
    TRect frame738Compose;
    Animate(738, [&](int frame) {
        if (frame == 737 || frame == 738 || frame == 553 || frame == 554)
            at[frame] = {SpriteX, SpriteY};
        if (frame == 738)
            frame738Compose = WorkRect;
    });
    EXPECT_EQ(at[553], std::pair(553, 553));
    EXPECT_EQ(at[554], std::pair(554, 552));
    EXPECT_EQ(at[737], std::pair(737, 369));
    EXPECT_EQ(at[738], std::pair(736, 368));
    EXPECT_EQ(frame738Compose, Rect(736, 368, 800, 416));
    EXPECT_EQ(FrameCount, 738);
}

TEST_F(AnimationTest, FirstFramesAndEveryFrameShowExactlyBackdropAndComposedSprite)
{
    StartProgram();
    ShowWindow();
    std::vector<std::string> faults;
    Animate(120, [&](int frame) {
        if (frame == 1) {
            EXPECT_EQ(std::pair(SpriteX, SpriteY), std::pair(1, 1));
            EXPECT_EQ(std::pair(DeltaX, DeltaY), std::pair(1, 1));
            EXPECT_EQ(WorkRect, Rect(1, 1, 65, 49));
        }
        if (frame == 2) {
            EXPECT_EQ(std::pair(PrevX, PrevY), std::pair(1, 1));
        }
        // No trail, no half-composed sprite: the whole client area is exactly what it must be.
        if ((frame <= 3 || frame % 40 == 0) && Surface() != ExpectedSurface(SpriteX, SpriteY))
            faults.push_back("frame " + std::to_string(frame));
    });
    EXPECT_TRUE(faults.empty()) << "wrong pixels at " << (faults.empty() ? "" : faults.front());
    EXPECT_EQ(FrameCount, 120);
    EXPECT_EQ(Surface(), ExpectedSurface(120, 120)) << "the sprite stays where it was last presented";
}

TEST_F(AnimationTest, OutsideTheBackdropTheSpriteLeavesNoTrail)
{
    WriteBackdrop("blu.bmp", 100, 80);
    StartProgram();
    ShowWindow();
    bool clean = true;
    Animate(200, [&](int frame) {
        if (frame % 25 == 0)
            clean = clean && Surface() == ExpectedSurface(SpriteX, SpriteY);
    });
    EXPECT_TRUE(clean);
    EXPECT_EQ(Surface().At(Surface().Width() - 1, Surface().Height() - 1), PixelOf(clBtnFace));
}

// The loaded sprite's own size is what bounces: a picture wider than the window, read at start-up.
TEST_F(AnimationTest, SpriteAtLeastAsWideAsTheWindowAlternatesOnThatAxis)
{
    WriteSprite("figlo2.bmp", 900, 20);
    StartProgram({800, 600});
    ShowWindow();
    std::vector<int> xs, ys;
    Animate(6, [&](int) {
        xs.push_back(SpriteX);
        ys.push_back(SpriteY);
    });
    EXPECT_EQ(xs, (std::vector<int>{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(ys, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(AnimationTest, ClicksDuringTheRunRestartOneLoopFromTheCorner)
{
    StartProgram();
    ShowWindow();
    const char* stackAtFirstFrame = nullptr;
    std::ptrdiff_t deepest = 0;
    bool restarted = false;
    std::vector<std::tuple<int, int, int>> afterRestart; // frame, x, y
    Animate(150, [&](int frame) {
        const char here = 0;
        if (stackAtFirstFrame == nullptr)
            stackAtFirstFrame = &here;
        deepest = std::max(deepest, stackAtFirstFrame - &here);
        if (restarted && afterRestart.size() < 2)
            afterRestart.emplace_back(frame, SpriteX, SpriteY);
        if (frame == 10 && !restarted) {
            for (int i = 0; i < 100; ++i)
                ClickClientArea(); // each returns at once: the loop that runs goes on
            restarted = true;
        }
    });
    EXPECT_EQ(afterRestart, (std::vector<std::tuple<int, int, int>>{{1, 1, 1}, {2, 2, 2}}));
    EXPECT_EQ(deepest, 0) << "no loop was nested inside another";
}

TEST_F(AnimationTest, TransparencyOffShowsTheKeyColour)
{
    StartProgram();
    ShowWindow();
    ToolkitAccess::Action(*Form1->transparent1).trigger();
    EXPECT_FALSE(Sprite->Transparent());
    Animate(5);
    EXPECT_EQ(Surface(), ExpectedSurface(5, 5));
    EXPECT_EQ(Surface().At(5, 5), PixelOf(clBlue)) << "the sprite's corner is key-coloured";
}

} // namespace
