// The settings menu: sizes reload and restart, transparency flips the key, check marks follow the handlers.
#include "ProgramFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

namespace {

using MenuTest = ProgramTest;

std::vector<bool> SizeChecks()
{
    return {Form1->smallBitmap->Checked(), Form1->normalBitmap->Checked(), Form1->largeBitmap->Checked()};
}

TEST_F(MenuTest, MenuBarShowsTheDefinitionsItems)
{
    StartProgram();
    const QList<QAction*> bar = Window().menuBar()->actions();
    ASSERT_EQ(bar.size(), 1);
    EXPECT_EQ(bar[0]->text(), "&Einstellungen");
    QStringList items;
    for (QAction* item : bar[0]->menu()->actions())
        items << item->text();
    EXPECT_EQ(items, (QStringList{"&small Bitmap", "&normal Bitmap", "&large Bitmap", "&transparency"}));
    // An unchecked item shows no box: only a checked item is checkable.
    EXPECT_FALSE(ToolkitAccess::Action(*Form1->smallBitmap).isCheckable());
    EXPECT_TRUE(ToolkitAccess::Action(*Form1->normalBitmap).isChecked());
}

TEST_F(MenuTest, SizeChoiceBeforeTheFirstClickStartsWithThatSprite)
{
    StartProgram();
    ShowWindow();
    Animate(30, {}, [] { ToolkitAccess::Action(*Form1->smallBitmap).trigger(); });
    EXPECT_EQ(SizeChecks(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(std::pair(Sprite->Width(), Sprite->Height()), std::pair(32, 24));
    EXPECT_EQ(BufferRect, Rect(0, 0, 32, 24));
    EXPECT_TRUE(Sprite->Transparent()) << "a reload keeps the transparency and key colour";
    EXPECT_EQ(Sprite->TransparentColor(), clBlue);
    EXPECT_TRUE(Form1->transparent1->Checked());
    EXPECT_EQ(FrameCount, 30);
    EXPECT_EQ(Surface(), ExpectedSurface(30, 30));
}

TEST_F(MenuTest, SizeChoiceDuringTheRunRestartsFromTheCornerEvenForTheSameSize)
{
    StartProgram();
    ShowWindow();
    std::vector<std::pair<int, int>> afterChoice;
    int choices = 0;
    Animate(40, [&](int frame) {
        if (frame == 25 && choices < 2) {
            // The second choice is the size already checked: it reloads and restarts as well.
            ToolkitAccess::Action(*(choices == 0 ? Form1->largeBitmap : Form1->normalBitmap)).trigger();
            ++choices;
            afterChoice.clear();
        } else if (afterChoice.empty()) {
            afterChoice.emplace_back(SpriteX, SpriteY);
        }
    });
    EXPECT_EQ(choices, 2);
    EXPECT_EQ(afterChoice, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(SizeChecks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Sprite->Width(), 64);
    EXPECT_EQ(Surface(), ExpectedSurface(SpriteX, SpriteY));
}

TEST_F(MenuTest, TransparencyChoiceTakesEffectInTheNextFrameWithoutMovingTheSprite)
{
    StartProgram();
    ShowWindow();
    std::pair<int, int> before, after;
    Animate(20, [&](int frame) {
        if (frame == 10) {
            before = {SpriteX, SpriteY};
            ToolkitAccess::Action(*Form1->transparent1).trigger();
        }
        if (frame == 11)
            after = {SpriteX, SpriteY};
    });
    EXPECT_EQ(after, std::pair(before.first + 1, before.second + 1));
    EXPECT_FALSE(Sprite->Transparent());
    EXPECT_FALSE(Form1->transparent1->Checked());
    EXPECT_EQ(Surface(), ExpectedSurface(20, 20));
    ToolkitAccess::Action(*Form1->transparent1).trigger();
    EXPECT_TRUE(Sprite->Transparent());
    EXPECT_TRUE(Form1->transparent1->Checked());
    EXPECT_EQ(Sprite->TransparentColor(), clBlue);
}

TEST_F(MenuTest, MissingSmallSpriteIsReportedAndTheAnimationGoesOnWithThePreviousOne)
{
    RemovePicture("figlo3.bmp");
    StartProgram();
    ShowWindow();
    int framesAfterReport = 0;
    bool chosen = false;
    Animate(50, [&](int frame) {
        if (chosen)
            ++framesAfterReport;
        if (frame == 20 && !chosen) {
            ToolkitAccess::Action(*Form1->smallBitmap).trigger();
            chosen = true;
        }
    });
    ASSERT_EQ(boxes_->boxes.size(), 1u);
    EXPECT_EQ(boxes_->boxes[0].text, "Cannot open file figlo3.bmp.");
    EXPECT_EQ(SizeChecks(), (std::vector<bool>{true, false, false})) << "the marks are set before the load";
    EXPECT_EQ(Sprite->Width(), 64);
    EXPECT_EQ(FrameCount, 50) << "neither stopped nor restarted";
    EXPECT_EQ(framesAfterReport, 30);
}

TEST_F(MenuTest, AccessKeysReachTheItems)
{
    StartProgram();
    ShowWindow();
    QWindow* window = Window().windowHandle();
    QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_T);
    EXPECT_TRUE(WaitFor([] { return !Form1->transparent1->Checked(); }));
    EXPECT_FALSE(Sprite->Transparent());
}

TEST_F(MenuTest, StartUpWithoutMarksLetsTheFirstTransparencyChoiceSwitchItOn)
{
    RemovePicture("blu.bmp");
    StartProgram();
    ASSERT_FALSE(Form1->transparent1->Checked());
    ToolkitAccess::Action(*Form1->transparent1).trigger();
    EXPECT_TRUE(Form1->transparent1->Checked());
    EXPECT_TRUE(Sprite->Transparent());
}

// Opens the settings drop-down the way a person does: by its access key, or by a click on its title.
void OpenByAccessKey(ProgramTest&)
{
    QTest::keyClick(ToolkitAccess::Window(*Form1).windowHandle(), Qt::Key_E, Qt::AltModifier);
}

void OpenByMouse(ProgramTest&)
{
    QMenuBar& bar = *ToolkitAccess::Window(*Form1).menuBar();
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(bar.actions()[0]).center());
}

struct OpenMenuCase {
    const char* name;
    void (*open)(ProgramTest&);
    // Typed into the open drop-down one after the other, the last one closing it: Escape, or an item's
    // access key. Right moves to the bar's next drop-down.
    std::vector<Qt::Key> keys;
    // A second drop-down beside the settings, for a move along the bar.
    bool neighbour;
    int spriteWidth;
    bool transparent;
};

void PrintTo(const OpenMenuCase& c, std::ostream* out)
{
    *out << c.name;
}

class OpenMenuTest : public ProgramTest, public testing::WithParamInterface<OpenMenuCase> {};

// While a drop-down is open the pump stays in a loop of its own: events keep coming, frames do not.
// Once it closes, by Escape or by a choice, the animation goes on (a size choice from the corner).
TEST_P(OpenMenuTest, NoFrameIsDrawnWhileTheMenuIsOpen)
{
    const OpenMenuCase& c = GetParam();
    StartProgram();
    ShowWindow();
    TMenuItem neighbour(nullptr), neighbourItem(nullptr);
    if (c.neighbour) {
        neighbour.SetCaption("&Other");
        neighbourItem.SetCaption("&Item");
        neighbour.Add(&neighbourItem);
        Form1->MainMenu1->Add(&neighbour);
    }
    constexpr int pumpsPerKey = 50;
    int pumps = 0, frameAtOpen = 0, framesWhileOpen = -1;
    std::vector<QWidget*> menusSeen;
    PumpProbe whileOpen([&] {
        QWidget* menu = QApplication::activePopupWidget();
        if (menu == nullptr)
            return;
        if (pumps++ == 0)
            frameAtOpen = FrameCount;
        if (pumps % pumpsPerKey != 0)
            return;
        menusSeen.push_back(menu);
        const std::size_t typed = menusSeen.size();
        if (typed == c.keys.size())
            framesWhileOpen = FrameCount - frameAtOpen;
        if (typed <= c.keys.size())
            QTest::keyClick(menu->windowHandle(), c.keys[typed - 1]);
    });
    bool opened = false;
    Animate(30, [&](int frame) {
        if (frame == 10 && !opened) {
            opened = true;
            // In the next dispatch of events, where a person's keys and clicks arrive. The animation
            // dispatches them about every millisecond, which may be many frames; past the wait the next
            // frame's pump dispatches.
            QTimer::singleShot(0, [&] { c.open(*this); });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    EXPECT_EQ(pumps, pumpsPerKey * int(c.keys.size())) << "the menu closed with the last key, and the animation went on";
    EXPECT_EQ(std::set(menusSeen.begin(), menusSeen.end()).size(), c.keys.size()) << "each key saw a drop-down of its own";
    EXPECT_EQ(framesWhileOpen, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Sprite->Width(), c.spriteWidth);
    EXPECT_EQ(Sprite->Transparent(), c.transparent);
    EXPECT_EQ(FrameCount, 30);
    EXPECT_EQ(Surface(), ExpectedSurface(30, 30));
}

INSTANTIATE_TEST_SUITE_P(
    Menus, OpenMenuTest,
    testing::Values(OpenMenuCase{"AccessKeyThenEscape", OpenByAccessKey, {Qt::Key_Escape}, false, 64, true},
                    OpenMenuCase{"MouseThenEscape", OpenByMouse, {Qt::Key_Escape}, false, 64, true},
                    OpenMenuCase{"AccessKeyThenSizeChoice", OpenByAccessKey, {Qt::Key_S}, false, 32, true},
                    OpenMenuCase{"MouseThenTransparencyChoice", OpenByMouse, {Qt::Key_T}, false, 64, false},
                    OpenMenuCase{"AlongTheBarThenEscape", OpenByAccessKey, {Qt::Key_Right, Qt::Key_Escape}, true, 64, true}),
    [](const testing::TestParamInfo<OpenMenuCase>& row) { return std::string(row.param.name); });

struct SizeCase {
    const char* name;
    TMenuItem* TForm1::*item;
    int width;
};

class OpaqueSizeChoiceTest : public ProgramTest, public testing::WithParamInterface<SizeCase> {};

// A size choice reloads the sprite and must keep the key switched off: its blue ground shows on the window.
TEST_P(OpaqueSizeChoiceTest, SizeChoiceKeepsTransparencyOff)
{
    StartProgram();
    ShowWindow();
    ToolkitAccess::Action(*Form1->transparent1).trigger();
    Animate(12, {}, [] { ToolkitAccess::Action(*(Form1->*GetParam().item)).trigger(); });
    ASSERT_EQ(Sprite->Width(), GetParam().width);
    EXPECT_FALSE(Sprite->Transparent());
    EXPECT_FALSE(Form1->transparent1->Checked());
    const PixelBuffer& surface = Surface();
    int blue = 0;
    for (int y = 12; y < 12 + Sprite->Height(); ++y)
        for (int x = 12; x < 12 + Sprite->Width(); ++x)
            blue += surface.At(x, y) == PixelOf(clBlue);
    EXPECT_GT(blue, 0) << "the sprite's key colour shows";
    EXPECT_EQ(surface, ExpectedSurface(12, 12));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OpaqueSizeChoiceTest,
                         testing::Values(SizeCase{"Small", &TForm1::smallBitmap, 32},
                                         SizeCase{"Normal", &TForm1::normalBitmap, 64},
                                         SizeCase{"Large", &TForm1::largeBitmap, 256}),
                         [](const testing::TestParamInfo<SizeCase>& row) { return std::string(row.param.name); });

struct ToggleCase {
    const char* name;
    bool checked;
};

class MenuItemToggleTest : public ProgramTest, public testing::WithParamInterface<ToggleCase> {};

// Every handler of the program sets Checked itself; an item whose handler leaves it alone shows whether
// the toolkit's own toggle of a checkable action gets through to it.
TEST_P(MenuItemToggleTest, TriggeringNeverChangesCheckedBehindTheHandler)
{
    StartProgram();
    TMenuItem item(nullptr);
    item.SetChecked(GetParam().checked);
    int clicks = 0;
    item.OnClick = [&](TObject* sender) { clicks += sender == &item; };
    ToolkitAccess::Action(item).trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(item.Checked(), GetParam().checked);
    EXPECT_EQ(ToolkitAccess::Action(item).isChecked(), GetParam().checked) << "the check mark shows Checked";
}

INSTANTIATE_TEST_SUITE_P(Items, MenuItemToggleTest,
                         testing::Values(ToggleCase{"CheckedStaysChecked", true},
                                         ToggleCase{"UncheckedStaysUnchecked", false}),
                         [](const testing::TestParamInfo<ToggleCase>& row) { return std::string(row.param.name); });

} // namespace
