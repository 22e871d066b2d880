// The frame loop after the sprite's first turns: moving up, left, and both, each frame leaves exactly the
// backdrop with the sprite over it.
#include "ProgramFixture.h"

#include <set>
#include <string>
#include <utility>

namespace {

using TurnsTest = ProgramTest;

// A small screen brings the turns at the bottom and at the right within a few hundred frames, and keeps
// comparing the whole surface each frame cheap. The sprite is opaque: its rim is key-coloured, so with
// the key on, a pixel that a strip fails to restore would look like the backdrop anyway.
TEST_F(TurnsTest, EveryFrameInEveryDirectionShowsExactlyBackdropAndSprite)
{
    StartProgram({160, 120});
    ShowWindow();
    ASSERT_EQ(std::pair(Form1->Width(), Form1->Height()), std::pair(160, 120));
    ToolkitAccess::Action(*Form1->transparent1).trigger();
    ASSERT_FALSE(Sprite->Transparent());
    // 64 by 48 in 160 by 120: down and right until frames 73 and 97, back at the top at 146 and at the
    // left at 194.
    constexpr int kFrames = 200;
    std::set<std::pair<int, int>> directions;
    int wrongFrames = 0;
    std::string firstWrong;
    Animate(kFrames, [&](int frame) {
        directions.emplace(DeltaX, DeltaY);
        if (Surface() != ExpectedSurface(SpriteX, SpriteY) && wrongFrames++ == 0)
            firstWrong = "frame " + std::to_string(frame) + ", moving " + std::to_string(DeltaX) + ", " +
                         std::to_string(DeltaY);
    });
    EXPECT_EQ(FrameCount, kFrames);
    EXPECT_EQ(directions, (std::set<std::pair<int, int>>{{1, 1}, {1, -1}, {-1, -1}, {-1, 1}}));
    EXPECT_EQ(wrongFrames, 0) << "first wrong at " << firstWrong;
}

} // namespace
