// Start-up: the definition applied, the pictures set up, the caption, and every way start-up can fail.
#include "BmpBuilder.h"
#include "ProgramFixture.h"

#include <QApplication>
#include <QTest>

namespace {

using StartUpTest = ProgramTest;

// Checks the program's globals and its form before creation, after start-up, on a timer tick and
// after pictures that fail to load. The first test leaves out StartProgram, so it sees the globals
// as they are without a form; after another test in the same process they must have been reset.
// The failure tests damage a picture in the scratch folder first, then start the program, compare
// how far the set-up got, and go on to show, animate and use the menu.
TEST_F(StartUpTest, NothingExistsBeforeTheWindowIsCreated)
{
    EXPECT_EQ(Backdrop, nullptr);
    EXPECT_EQ(Sprite, nullptr);
    EXPECT_EQ(SpriteBuffer, nullptr);
    EXPECT_FALSE(Running);
    EXPECT_EQ(FrameCount, 0);
    // The bitwise or is 0 only if all six values are 0.
    EXPECT_EQ(SpriteX | SpriteY | PrevX | PrevY | DeltaX | DeltaY, 0);
    EXPECT_EQ(BufferRect, TRect{});
}

TEST_F(StartUpTest, DefinitionAndPictureSetUp)
{
    StartProgram();
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Form1->Caption(), "Form1");
    EXPECT_EQ(Form1->Color(), clBtnFace);
    EXPECT_EQ(Form1->WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(Window().NormalBounds(), QRect(228, 157, 696, 480));
    EXPECT_FALSE(Window().isVisible()) << "the window shows only when the event loop runs";
    // 100 ms makes ten ticks a second, which is why a tick shows ten times the frames counted.
    EXPECT_EQ(Form1->Timer1->Interval(), 100u);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Einstellungen1->Caption(), "&Einstellungen");
    ASSERT_EQ(Form1->Einstellungen1->Items().size(), 4u);
    EXPECT_EQ(Form1->Einstellungen1->Items()[0], Form1->smallBitmap);
    EXPECT_EQ(Form1->transparent1->Caption(), "&transparency");
    EXPECT_FALSE(Form1->smallBitmap->Checked());
    EXPECT_TRUE(Form1->normalBitmap->Checked());
    EXPECT_FALSE(Form1->largeBitmap->Checked());
    EXPECT_TRUE(Form1->transparent1->Checked());

    ASSERT_TRUE(Sprite && SpriteBuffer && Backdrop);
    EXPECT_NE(Sprite, SpriteBuffer);
    // The size of the normal sprite, the one whose menu item is checked.
    EXPECT_EQ(BufferRect, Rect(0, 0, 64, 48));
    EXPECT_TRUE(Sprite->Transparent());
    EXPECT_EQ(Sprite->TransparentColor(), clBlue);
    EXPECT_FALSE(SpriteBuffer->Transparent());
    EXPECT_FALSE(Backdrop->Transparent());
    EXPECT_EQ(Backdrop->Width(), 1920);
    EXPECT_EQ(Sprite->Pixels(), SpriteBuffer->Pixels());
    // The position lies far outside the window, so ExpectedSurface clips the whole sprite away and
    // returns the backdrop alone.
    EXPECT_EQ(Surface(), ExpectedSurface(-10000, -10000)) << "FormCreate draws the backdrop while the window is hidden";
    EXPECT_TRUE(boxes_->boxes.empty());
}

TEST_F(StartUpTest, CaptionShowsTheFrameRateFromTheFirstTick)
{
    StartProgram();
    ShowWindow();
    // Waits for a real tick of Timer1. No animation has run, so the count it shows is 0.
    EXPECT_TRUE(WaitFor([] { return Form1->Caption() != "Form1"; }));
    EXPECT_EQ(Form1->Caption(), "Framolux    0 FPS; Click to start, Press [Return] to exit");
    EXPECT_EQ(Window().windowTitle().toStdString(), Form1->Caption());
}

TEST_F(StartUpTest, TickShowsTenTimesTheFramesSinceTheLastTickAndResetsTheCount)
{
    StartProgram();
    FrameCount = 37;
    // Called directly, with no events dispatched since the count was set, so no real tick can
    // reset it first: 37 frames give 370.
    Form1->Timer1Timer(Form1->Timer1);
    EXPECT_EQ(Form1->Caption(), "Framolux    370 FPS; Click to start, Press [Return] to exit");
    EXPECT_EQ(FrameCount, 0);
}

// One row of the failure table: how the folder is damaged, and what must be in place afterwards.
// spriteReady means loaded and keyed on blue; checked stands for the marks of both the normal size
// and the transparency.
struct StartUpFailure {
    std::string name;
    std::function<void()> arrange; // runs in the scratch folder before start-up
    std::string box;               // empty: no report
    bool spriteReady, bufferExists, backdropExists, checked;
};

class StartUpFailureTest : public ProgramTest, public testing::WithParamInterface<StartUpFailure> {};

Bytes TextBytes(std::string_view text)
{
    // The view ends before the literal's closing zero, so the file gets the text's bytes alone.
    return {text.begin(), text.end()};
}

TEST_P(StartUpFailureTest, ReportsKeepsWhatWasDoneAndCarriesOn)
{
    const StartUpFailure& c = GetParam();
    // Must come before StartProgram, since FormCreate loads the pictures.
    c.arrange();
    StartProgram();
    if (c.box.empty()) {
        EXPECT_TRUE(boxes_->boxes.empty());
    } else {
        ASSERT_EQ(boxes_->boxes.size(), 1u);
        EXPECT_EQ(boxes_->boxes[0].text, c.box);
        EXPECT_EQ(boxes_->boxes[0].title, "program_test") << "the application's title, from the program file";
        EXPECT_TRUE(boxes_->boxes[0].critical);
    }
    ASSERT_NE(Sprite, nullptr);
    EXPECT_EQ(!Sprite->Empty() && Sprite->Transparent() && Sprite->TransparentColor() == clBlue, c.spriteReady);
    if (!c.spriteReady) {
        // After a failed load the Sprite object exists but is untouched: no pixels, no
        // transparency, no key colour.
        EXPECT_TRUE(Sprite->Empty() && !Sprite->Transparent() && !Sprite->TransparentColor());
    }
    EXPECT_EQ(SpriteBuffer != nullptr, c.bufferExists);
    EXPECT_EQ(Backdrop != nullptr, c.backdropExists);
    // The rectangle goes with the buffer: without one it keeps its initial value.
    EXPECT_EQ(BufferRect, c.bufferExists ? Rect(0, 0, 64, 48) : TRect{});
    if (Backdrop != nullptr) {
        // Each row that gets as far as creating Backdrop has a damaged blu.bmp, so the bitmap
        // never holds a picture.
        EXPECT_TRUE(Backdrop->Empty());
    }
    EXPECT_EQ(Form1->normalBitmap->Checked(), c.checked);
    EXPECT_EQ(Form1->transparent1->Checked(), c.checked);

    // The window opens as usual and shows only the button face; nothing the user does crashes.
    ShowWindow();
    // Backdrop is either empty or null here, so there is nothing to paint over the form's colour.
    EXPECT_EQ(Surface(), PixelBuffer(Surface().Width(), Surface().Height(), PixelOf(clBtnFace)));
    Animate(20);
    // Frames are counted even in the rows where there is no sprite buffer to present.
    EXPECT_EQ(FrameCount, 20);
    EXPECT_EQ(Surface(), ExpectedSurface(SpriteX, SpriteY));
    // No row touches figlo.bmp, so the large sprite can be chosen even where the normal one failed
    // to load.
    Animate(10, {}, [] { ToolkitAccess::Action(*Form1->largeBitmap).trigger(); });
    EXPECT_TRUE(Form1->largeBitmap->Checked());
    EXPECT_EQ(Surface(), ExpectedSurface(SpriteX, SpriteY));
}

// The flags follow the order of the set-up. A failing sprite stops it before the buffer, the
// backdrop and the marks. A failing backdrop comes later: sprite, buffer and the Backdrop object
// exist, but the marks stay off. BackdropZeroLength is the exception, since an empty file counts
// as loaded: no box opens and the marks are set.
INSTANTIATE_TEST_SUITE_P(
    Table, StartUpFailureTest,
    testing::Values(
        StartUpFailure{"SpriteMissing", [] { RemovePicture("figlo2.bmp"); },
                       "Cannot open file figlo2.bmp.", false, false, false, false},
        StartUpFailure{"BackdropMissing", [] { RemovePicture("blu.bmp"); },
                       "Cannot open file blu.bmp.", true, true, true, false},
        StartUpFailure{"BackdropIsAFolder",
                       [] {
                           // The file has to go first, as a folder cannot be created under a name
                           // that a file still holds.
                           RemovePicture("blu.bmp");
                           std::filesystem::create_directory("blu.bmp");
                       },
                       "Cannot open file blu.bmp.", true, true, true, false},
        StartUpFailure{"BackdropZeroLength", [] { WriteFile("blu.bmp", {}); },
                       "", true, true, true, true},
        StartUpFailure{"BackdropTruncatedHeader",
                       [] { WriteFile("blu.bmp", Cut(BmpBuilder{}.Build(), 3)); },
                       "Stream read error.", true, true, true, false},
        StartUpFailure{"BackdropNotBM",
                       [] { WriteFile("blu.bmp", TextBytes("GIF89a and the rest")); },
                       "Bitmap image is not valid.", true, true, true, false},
        StartUpFailure{"BackdropPlanesNotOne",
                       [] { WriteFile("blu.bmp", BmpBuilder{.planes = 2, .pixels = Bytes(4)}.Build()); },
                       "Bitmap image is not valid.", true, true, true, false},
        StartUpFailure{"SpriteNotBM",
                       [] { WriteFile("figlo2.bmp", TextBytes("\x89PNG, more than a file header long")); },
                       "Bitmap image is not valid.", false, false, false, false}),
    [](const testing::TestParamInfo<StartUpFailure>& param) { return param.param.name; });

} // namespace
