// The pump's batches: frames go to the window system batch at a time.
//
// A window that counts what the application asks of it sees how many frames each send carries.
#include "FormPort.h"
#include "ProgramFixture.h"
#include "PumpClock.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Counts the frames the window ends between two sends, and keeps the count of each send.
class CountingPort final : public FormPort {
public:
    void EndFrame() override { ++framesSinceSend_; }
    void Flush() override { framesPerSend.push_back(std::exchange(framesSinceSend_, 0)); }
    void ShowForm() override {}
    void ShowCriticalBox(const std::string&, const std::string&) override {}

    std::vector<int> framesPerSend;

private:
    int framesSinceSend_ = 0;
};

class PumpTest : public ProgramTest, public testing::WithParamInterface<int> {};

// On a clock that stands still, only the batch's size sends: every send carries that many frames.
TEST_P(PumpTest, EverySendCarriesTheBatchsFrames)
{
    const int batch = GetParam();
    StartProgram();
    const PumpClock clock(*Application);
    Application->SetFrameBatch(batch);
    // The first call also looks for events and sends what their handlers drew.
    Application->ProcessMessages();
    CountingPort window;
    ToolkitAccess::AddWindow(*Application, *Form1, window);
    for (int frame = 0; frame < 3 * batch; ++frame)
        Application->ProcessMessages();
    ToolkitAccess::RemoveWindow(*Application, window);
    EXPECT_EQ(window.framesPerSend, std::vector<int>(3, batch));
}

INSTANTIATE_TEST_SUITE_P(Batches, PumpTest, testing::Values(1, 4),
                         [](const testing::TestParamInfo<int>& row) { return "Of" + std::to_string(row.param); });

} // namespace
