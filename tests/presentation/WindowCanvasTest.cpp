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

INSTANTIATE_TEST_SUITE_P(Presenters, WindowCanvasTest,
                         testing::Values(Platform{"SharedMemoryOnX11", true, "shared memory"},
                                         Platform{"ToolkitOffscreen", false, "toolkit"}),
                         [](const testing::TestParamInfo<Platform>& row) { return std::string(row.param.name); });

} // namespace
