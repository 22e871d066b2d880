// The window's canvas keeps its promises alike on both presenters.
//
// On an X server of the test's own the client area is presented through shared memory and the server
// keeps its pixels; on the toolkit's offscreen platform a surface of the layer's keeps them.
#include "Exception.h"
#include "FormWindow.h"
#include "ProgramScratch.h"
#include "ToolkitAccess.h"
#include "Unit1.h"
#include "WindowSystem.h"
#include "XServer.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

struct Platform {
    const char* name;
    bool x11;
    const char* presentation; // PresentationPath's name for it
};

class WindowCanvasTest : public testing::TestWithParam<Platform> {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<XServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        if (GetParam().x11 && !server_->Running())
            GTEST_SKIP() << "no Xvfb to run the window in";
        scratch_.emplace("window-canvas");
        qputenv("QT_QPA_PLATFORM", GetParam().x11 ? "xcb" : "offscreen");
        qputenv("DISPLAY", server_->Display().c_str());
        static char name[] = "presentation_test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<TApplication>(1, argv);
        Application->CreateForm(Form1);
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitFor([] { return ToolkitAccess::Window(*Form1).windowHandle()->isExposed(); }, 5000));
        ASSERT_EQ(PresentationPath(*Form1), GetParam().presentation);
        Form1->Timer1->SetEnabled(false);
    }

    void TearDown() override
    {
        application_.reset();
        scratch_.reset();
    }

    // What the client area shows: read back from the X server, or the offscreen platform's surface.
    static PixelBuffer Shown()
    {
        if (!GetParam().x11)
            return Form1->Canvas()->Pixels();
        ClientAreaPixels read = ReadClientArea(*Form1);
        EXPECT_EQ(read.impossible, "");
        return read.pixels;
    }

    static std::unique_ptr<XServer> server_;
    std::optional<ProgramScratch> scratch_;
    std::unique_ptr<TApplication> application_;
};

std::unique_ptr<XServer> WindowCanvasTest::server_;

// Where the X server keeps the window's pixels, what would show under a keyed pixel is not at hand: the
// draw fails, and so it does on the other presenter too. Nothing of it is drawn, then or later.
TEST_P(WindowCanvasTest, ATransparentPictureDrawnOnTheWindowFailsAndDrawsNothing)
{
    Form1->Canvas()->Draw(0, 0, Backdrop);
    ToolkitAccess::Window(*Form1).Flush();
    const PixelBuffer before = Shown();
    ASSERT_TRUE(Sprite->Keyed());
    try {
        Form1->Canvas()->Draw(10, 10, Sprite);
        ADD_FAILURE() << "the keyed draw did not fail";
    } catch (const Exception& failure) {
        EXPECT_EQ(ReportText(failure.Message()), "A transparent picture cannot be drawn on a window.");
    }
    Form1->Canvas()->CopyRect(Rect(0, 0, 1, 1), Backdrop->Canvas(), Rect(0, 0, 1, 1));
    ToolkitAccess::Window(*Form1).Flush();
    EXPECT_EQ(Shown(), before);
}

// The toolkit's presenter paints only inside paint events, and there only the event's part. A frame that
// ends inside one (a repaint the window system asked for, with drawing still pending from before it)
// has the rest of what it drew painted once the event is over.
class ToolkitPresenterTest : public WindowCanvasTest {};

TEST_P(ToolkitPresenterTest, AFrameEndingInsideARepaintShowsAlsoWhatLiesOutsideIt)
{
    FormWindow& window = ToolkitAccess::Window(*Form1);
    QApplication::processEvents();
    const TRect drawn = Rect(100, 100, 150, 150);
    constexpr TColor kDrawn = RGB(10, 200, 30);
    Form1->Canvas()->Fill(drawn, kDrawn);
    window.View().repaint(QRect(0, 0, 10, 10));
    QApplication::processEvents();
    const QPoint at = window.View().mapTo(&window, QPoint(drawn.Left, drawn.Top));
    const QImage shown = window.windowHandle()->screen()->grabWindow(window.winId(), at.x(), at.y(), int(drawn.Width()),
                                                                     int(drawn.Height())).toImage();
    ASSERT_EQ(shown.size(), QSize(int(drawn.Width()), int(drawn.Height())));
    int others = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            others += TColor(shown.pixel(x, y) & 0xFFFFFF) != kDrawn ? 1 : 0;
    EXPECT_EQ(others, 0) << "pixels of the frame that the toolkit never painted";
}

INSTANTIATE_TEST_SUITE_P(Presenters, WindowCanvasTest,
                         testing::Values(Platform{"SharedMemoryOnX11", true, "shared memory"},
                                         Platform{"ToolkitOffscreen", false, "toolkit"}),
                         [](const testing::TestParamInfo<Platform>& row) { return std::string(row.param.name); });
INSTANTIATE_TEST_SUITE_P(Offscreen, ToolkitPresenterTest, testing::Values(Platform{"ToolkitOffscreen", false, "toolkit"}),
                         [](const testing::TestParamInfo<Platform>& row) { return std::string(row.param.name); });

} // namespace
